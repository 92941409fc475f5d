// Shows a known picture through the real layer until its window is closed (or a minute has
// passed), so the window tests can look at how the screen shows it. The argument "window" runs
// in a window, else full screen; "stripes" shows the stripes instead of the probe picture.
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"

namespace {

// Blue, with a red top-left pixel, a white one beside it, a green bottom-right pixel, a white
// centre pixel and, on row 100 from column 100, alternating black and white pixels.
uint32_t probe_colour(int x, int y) {
    if (x == 0 && y == 0) return 0xFF0000;
    if ((x == 1 && y == 0) || (x == 320 && y == 240)) return 0xFFFFFF;
    if (x == 639 && y == 479) return 0x00FF00;
    if (y == 100 && x >= 100 && x < 108) return x % 2 ? 0xFFFFFF : 0x000000;
    return 0x0000FF;
}

// One-pixel stripes, white on even, dark grey on odd (so the black bars stand apart): columns
// in the upper half, rows in the lower.
uint32_t stripes_colour(int x, int y) {
    int stripe = y < 240 ? x : y;
    return stripe % 2 == 0 ? 0xFFFFFF : 0x404040;
}

bool has_argument(int argc, char** argv, const char* word) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], word) == 0) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    SetWindowCaption("Tarnweald probe");
    if (has_argument(argc, argv, "window")) ChangeWindowMode(1);
    auto colour = has_argument(argc, argv, "stripes") ? stripes_colour : probe_colour;
    // The layer starts only where it finds a Material folder; the probe needs none of its files.
    std::error_code ignored;
    std::filesystem::create_directory("Material", ignored);
    if (!sdl::testing::write_bmp("probe.bmp", 640, 480, colour) || StartLibrary() != 0) return -1;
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
