// Test-only helpers that need no state of the layer.
#include <SDL.h>

#include "platform/sdl/sdl_testing.h"

namespace sdl::testing {

// Returns false when SDL cannot create the surface or cannot save it. The surface is freed either
// way.
bool write_bmp(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& colour) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) return false;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, not w * 3, because SDL may pad them.
        auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            // The colour 0x112233 becomes the bytes 11, 22, 33; bits above 24 are dropped.
            row[x * 3] = static_cast<uint8_t>(c >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c);
        }
    }
    bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace sdl::testing
