// The three area tracks: composed here, synthesised as seamless loops and encoded to MP3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mm {

constexpr int MusicRate = 44100;

// One pass of a track as interleaved stereo samples; playing it over and over sounds like one
// endless performance (notes and echoes that ring past the end continue at the start).
struct Loop {
    std::vector<int16_t> stereo;
    size_t frames() const { return stereo.size() / 2; }
};

Loop render_area_music(int area);  // 1 forest, 2 ice, 3 fire
// Constant bit rate MP3 with the encoder's delay and padding in its info frame, so a player
// that honours them loops without a gap; no ID3 tag.
std::string mp3_bytes(const Loop& loop);

}  // namespace mm
