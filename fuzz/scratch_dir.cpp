/*
 * Moves the process between its starting folder and a temporary one, created on first need and
 * entered and left by a guard object. Both paths are kept for the life of the process. The
 * argument rewriting resolves against the current directory, so it has to run while no guard
 * exists.
 */
#include "fuzz/scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path started_in;
std::filesystem::path scratch;

void remove_scratch() {
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
}

const std::filesystem::path& scratch_dir() {
    if (scratch.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnweald-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        scratch = pattern;
        std::filesystem::create_directories(scratch / "Material" / "Data");
        std::atexit(remove_scratch);
    }
    return scratch;
}

void change_dir(const std::filesystem::path& dir) {
    if (chdir(dir.c_str()) != 0) std::abort();
}

}  // namespace

void anchor_artifact_paths(int* argc, char*** argv) {
    const std::filesystem::path here = std::filesystem::current_path();
    // Static because argv points into these strings long after this function has returned.
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    bool prefix_given = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
            size_t length = std::strlen(flag);
            if (arg.compare(0, length, flag) != 0) continue;
            if (flag[1] == 'a') prefix_given = true;
            std::filesystem::path value = arg.substr(length);
            if (value.is_relative()) arg = flag + (here / value).string();
        }
        texts.push_back(arg);
    }
    // Joining with an empty name adds the closing separator, /work becoming /work/, so that a file
    // name appended to the prefix lands inside the folder.
    if (!prefix_given) texts.push_back("-artifact_prefix=" + (here / "").string());
    // Pointers are taken only once the list is complete, since a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = pointers.data();
}

InScratchDir::InScratchDir() {
    if (started_in.empty()) started_in = std::filesystem::current_path();
    change_dir(scratch_dir());
}

InScratchDir::~InScratchDir() { change_dir(started_in); }
