// Shows a known picture through the real layer until its window is closed (or a minute has
// passed), so the window tests can look at how the screen shows it. "window" as the first
// argument runs in a window, else full screen.
#include <SDL.h>

#include <cstring>

#include "platform/platform.h"

namespace {

// Blue, with a red top-left pixel, a white one beside it, a green bottom-right pixel, a white
// centre pixel and, on row 100 from column 100, alternating black and white pixels.
Uint32 probe_colour(int x, int y) {
    if (x == 0 && y == 0) return 0xFF0000;
    if ((x == 1 && y == 0) || (x == 320 && y == 240)) return 0xFFFFFF;
    if (x == 639 && y == 479) return 0x00FF00;
    if (y == 100 && x >= 100 && x < 108) return x % 2 ? 0xFFFFFF : 0x000000;
    return 0x0000FF;
}

bool write_probe(const char* path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 24, SDL_PIXELFORMAT_RGB24);
    if (s == nullptr) return false;
    for (int y = 0; y < 480; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < 640; ++x) {
            Uint32 c = probe_colour(x, y);
            row[x * 3] = static_cast<Uint8>(c >> 16);
            row[x * 3 + 1] = static_cast<Uint8>(c >> 8);
            row[x * 3 + 2] = static_cast<Uint8>(c);
        }
    }
    bool saved = SDL_SaveBMP(s, path) == 0;
    SDL_FreeSurface(s);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    SetWindowCaption("Tarnweald probe");
    if (argc > 1 && std::strcmp(argv[1], "window") == 0) ChangeWindowMode(1);
    if (!write_probe("probe.bmp") || StartLibrary() != 0) return -1;
    SetDrawTarget(ScreenBack);
    int picture = LoadGraphFile("probe.bmp", 0);
    uint32_t start = GetMillisecondCount();
    while (ProcessMessage() == 0 && GetMillisecondCount() - start < 60000) {
        ClearScreen();
        DrawGraphAt(0, 0, picture, 0);
        PresentBackScreen();
        Sleep(16);
    }
    EndLibrary();
    return 0;
}
