// A working directory of its own with copies of the nine stage files, so that a run's Save.txt
// touches nothing shipped; the process works in it while it lives, and it is removed afterwards.
#pragma once

#include <filesystem>
#include <string>

class ScratchWorkDir {
public:
    explicit ScratchWorkDir(const std::string& data_dir);
    ~ScratchWorkDir();
    ScratchWorkDir(const ScratchWorkDir&) = delete;
    ScratchWorkDir& operator=(const ScratchWorkDir&) = delete;
    bool ok() const { return ok_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
    bool ok_ = false;
};
