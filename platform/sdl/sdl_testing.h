// Test-only views into the SDL layer. The game never includes this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sdl::testing {

// The back buffer as 640x480 pixels 0x00RRGGBB, row by row from the top-left.
std::vector<uint32_t> read_back_buffer();

// The mixer channels that serve a sound handle's voices, in the order they are taken; empty for
// an unknown handle.
std::vector<int> sound_voices(int handle);

// Writes a 24-bit BMP of w x h whose pixel (x, y) is colour(x, y) as 0xRRGGBB.
bool write_bmp(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour);

// The file whose lock keeps a second copy with the same caption out.
std::string instance_lock_path();

}  // namespace sdl::testing
