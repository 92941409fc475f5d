// A working directory of its own with copies of the nine stage files, so that a run's Save.txt
// touches nothing shipped; the old working directory comes back and the folder is removed
// afterwards. Shared by the replay runner and the soak.
#pragma once

#include <filesystem>
#include <string>

class ScratchWorkDir {
public:
    // data_dir: the folder the stage files are copied from.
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
