/*
 * Gives a game test zeroed state and a throwaway working directory; ScratchDir moves the whole
 * process there, so relative paths given to write_file and read_file land inside it while it
 * lives.
 */
#include "tests/support/world.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/game_state.h"
#include "tests/fake/fake_platform.h"

void reset_world() {
    fake::reset();
    reset_game_state();
}

void write_file(const std::string& path, const std::string& bytes) {
    std::filesystem::path p(path);
    // A bare file name has an empty parent path, and then there is no folder to create.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

ScratchDir::ScratchDir() {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr) previous_ = buffer;
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnweald-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a buffer it may change.
    std::string writable = pattern;
    if (mkdtemp(writable.data()) != nullptr) path_ = writable;
    std::filesystem::create_directories(path_ + "/Material/Data");
    if (chdir(path_.c_str()) != 0) std::abort();
}

ScratchDir::~ScratchDir() {
    // Leaves the directory before deleting it. The error code keeps a failed removal from throwing
    // out of the destructor.
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::abort();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
