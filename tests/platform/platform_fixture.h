// What the platform tests share: the real layer started headless in a scratch working directory,
// and small writers for BMP and WAV files.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"

namespace platform_test {

inline uint32_t rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

inline void write_bmp(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour) {
    ASSERT_TRUE(sdl::testing::write_bmp(path, w, h, colour)) << SDL_GetError();
}

inline void write_solid_bmp(const std::string& path, int w, int h, uint32_t colour) {
    write_bmp(path, w, h, [colour](int, int) { return colour; });
}

// A mono 16-bit PCM WAV of the given length, a square wave (a quiet one unless told).
inline void write_wav(const std::string& path, int milliseconds, int rate = 22050, int16_t height = 2000) {
    uint32_t samples = static_cast<uint32_t>(rate) * milliseconds / 1000;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        int16_t v = (i / 50) % 2 ? height : static_cast<int16_t>(-height);
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    std::string file = "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) +
                       u16(1) + u16(1) + u32(static_cast<uint32_t>(rate)) + u32(static_cast<uint32_t>(rate) * 2) +
                       u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    std::ofstream(path, std::ios::binary) << file;
}

inline void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string log_text() {
    std::ifstream in("Log.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs each test in a fresh scratch directory (so Log.txt and the files are its own, and it holds
// the Material folder the layer looks for) with the library started headless in window mode,
// under a caption of this process alone.
class Library : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnweald-platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The layer starts only where it finds a Material folder.
        std::filesystem::create_directory(dir_ / "Material");
        std::filesystem::current_path(dir_);
        caption_ = "platform-test-" + std::to_string(getpid());
        SetWindowCaption(caption_.c_str());
        ChangeWindowMode(1);
        if (start_) {
            ASSERT_EQ(StartLibrary(), 0) << log_text();
            ASSERT_EQ(SetDrawTarget(ScreenBack), 0);
        }
    }
    void TearDown() override {
        EndLibrary();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    bool start_ = true;
    std::string caption_;
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// SDL hears a joypad only while a window has the focus, and a dummy window never has it.
class JoypadLibrary : public Library {
protected:
    void SetUp() override {
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        Library::SetUp();
    }
};

}  // namespace platform_test
