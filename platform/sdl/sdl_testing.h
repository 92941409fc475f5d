// Test-only views into the SDL layer. The game never includes this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sdl::testing {

// The back buffer as 640x480 pixels 0x00RRGGBB, row by row from the top-left.
std::vector<uint32_t> read_back_buffer();

// What the window shows, where frames go through its surface (the window surface path, and
// SDL's software renderer): w x h pixels 0x00RRGGBB, row by row; empty where it has none.
struct WindowPixels {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;
};
WindowPixels read_window_surface();
// Resizes the window as a window manager would.
void set_window_size(int w, int h);
// Whether an OpenGL renderer string names a rasteriser that draws on the CPU.
bool is_software_rasteriser(const std::string& renderer);
// OpenGL's renderer string as the library finds it out, or "" with the reason in `error`.
std::string opengl_renderer(std::string& error);

// The mixer channels that serve a sound handle's voices, in the order they are taken; empty for
// an unknown handle.
std::vector<int> sound_voices(int handle);

// Writes a 24-bit BMP of w x h whose pixel (x, y) is colour(x, y) as 0xRRGGBB.
bool write_bmp(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour);

// The file whose lock keeps a second copy with the same caption out.
std::string instance_lock_path();

}  // namespace sdl::testing
