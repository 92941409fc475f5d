// Helpers shared by the game tests: a clean world, and a scratch working directory that holds
// the game's Material/Data folder.
#pragma once

#include <string>

// Frees every list and sets all game state back to zero, as at program start before init_game;
// the fake platform forgets everything too.
void reset_world();

// Writes a file (binary, exactly these bytes), creating its folders.
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

// Makes a fresh temporary directory with Material/Data in it the working directory for its
// lifetime, and goes back to the old one after.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};
