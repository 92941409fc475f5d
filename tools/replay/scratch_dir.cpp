/*
 * The constructor remembers the current directory before moving into a fresh temporary tree, and
 * the destructor returns there before deleting the tree.
 */
#include "tools/replay/scratch_dir.h"

#include <stdlib.h>

#include <cstdio>

ScratchWorkDir::ScratchWorkDir(const std::string& data_dir) {
    std::error_code ignored;
    previous_ = std::filesystem::current_path(ignored);
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnweald-replay-XXXXXX").string();
    // mkdtemp rewrites the X's in place, so pattern then holds the real path; on failure path_
    // stays empty and ok_ false.
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::filesystem::path data = path_ / "Material" / "Data";
    std::filesystem::create_directories(data, ignored);
    for (int stage = 1; stage <= 9; ++stage) {
        char name[16];
        std::snprintf(name, sizeof name, "Stage%02d.txt", stage);
        std::filesystem::copy_file(std::filesystem::path(data_dir) / name, data / name, ignored);
    }
    std::filesystem::current_path(path_, ignored);
    ok_ = !ignored;
}

ScratchWorkDir::~ScratchWorkDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // An empty path_ means no folder was made, so nothing is removed.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}
