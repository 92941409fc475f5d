// The size a BMP file claims, checked before SDL decodes it: SDL sizes and zeroes the whole
// picture before it reads a pixel, so a small damaged file can cost gigabytes.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

// Far above any picture of the game's (the largest is 640x480).
constexpr int MaxPictureSide = 4096;

// Empty when the header of the BMP at the stream's position claims no more than the file holds
// and no side beyond MaxPictureSide, else why not. A header it cannot read is left for SDL to
// judge. The stream is left where it was.
std::string bmp_header_fault(SDL_RWops* stream);

}  // namespace sdl
