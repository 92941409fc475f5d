// A busy 640x480 frame on the real layer: 63 background tiles, a map window of 252 keyed 40x40
// cells and 30 sprites, three of them fading at half opacity, as a stage in full swing draws it.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"

namespace {

struct Pictures {
    int tile = -1;
    int chips[8] = {};
    int sprites[8] = {};
};

// Floor chips and sprites are a third see-through, as the game's pictures are.
Uint32 keyed(int x, int y) { return (x * 7 + y * 3) % 3 == 0 ? 0 : 0x406080u + static_cast<Uint32>(x * 1024 + y); }
Uint32 solid(int x, int y) { return 0x203040u + static_cast<Uint32>((x + y) % 64); }

Pictures load_pictures() {
    sdl::testing::write_bmp("bg.bmp", 80, 80, solid);
    sdl::testing::write_bmp("chips.bmp", 320, 40, keyed);
    sdl::testing::write_bmp("sprites.bmp", 160, 80, keyed);
    Pictures p;
    p.tile = LoadGraphFile("bg.bmp", 0);
    LoadDividedGraphFile("chips.bmp", 8, 8, 1, 40, 40, p.chips, 0);
    LoadDividedGraphFile("sprites.bmp", 8, 4, 2, 40, 40, p.sprites, 0);
    return p;
}

void draw_busy_frame(const Pictures& p) {
    ClearScreen();
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 9; ++column) DrawGraphAt(column * 80 - 37, row * 80 - 23, p.tile, 0);
    }
    for (int row = 0; row < 14; ++row) {
        for (int column = 0; column < 18; ++column) {
            DrawGraphAt(column * 40 - 13, row * 40 - 29, p.chips[(row + column) % 8], 1);
        }
    }
    for (int i = 0; i < 30; ++i) {
        bool fading = i % 10 == 9;
        if (fading) SetBlendMode(BlendAlpha, 128);
        DrawGraphAt(i * 53 % 600, i * 37 % 440, p.sprites[i % 8], 1);
        if (fading) SetBlendMode(BlendNone, 0);
    }
}

// The library, headless, in a scratch working directory for the pictures and Log.txt.
class Headless {
public:
    Headless() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnweald-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        // The layer starts only where it finds a Material folder.
        std::filesystem::create_directory(dir_ / "Material");
        std::filesystem::current_path(dir_);
        SetWindowCaption(("frame-benchmark-" + std::to_string(getpid())).c_str());
        ChangeWindowMode(1);
        started_ = StartLibrary() == 0;
        SetDrawTarget(ScreenBack);
    }
    ~Headless() {
        EndLibrary();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    bool started() const { return started_; }

private:
    bool started_ = false;
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// Argument 0: the drawing alone; 1: with the upload and present of every frame.
void BM_BusyFrame(benchmark::State& state) {
    Headless library;
    if (!library.started()) {
        state.SkipWithError("the library did not start");
        return;
    }
    const bool present = state.range(0) != 0;
    Pictures p = load_pictures();
    for (auto _ : state) {
        draw_busy_frame(p);
        if (present) PresentBackScreen();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BusyFrame)->ArgName("present")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Presenting alone, on a window of w x h as full screen on such a desktop shows it: through the
// window surface (renderer 0: by the whole factor) or SDL's software renderer (renderer 1: by the
// whole factor, then smoothed), which is what the two stages cost where the CPU does them. The
// dummy driver hands the surface to nobody, so this is the layer's own work.
void BM_Present(benchmark::State& state) {
    if (state.range(0) != 0) setenv("SDL_RENDER_DRIVER", "software", 1);
    Headless library;
    unsetenv("SDL_RENDER_DRIVER");
    if (!library.started()) {
        state.SkipWithError("the library did not start");
        return;
    }
    sdl::testing::set_window_size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    ProcessMessage();
    draw_busy_frame(load_pictures());
    for (auto _ : state) {
        PresentBackScreen();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Present)
    ->ArgNames({"renderer", "w", "h"})
    ->Args({0, 640, 480})
    ->Args({0, 1280, 720})
    ->Args({0, 1280, 1024})
    ->Args({0, 1920, 1080})
    ->Args({1, 1280, 720})
    ->Args({1, 1920, 1080})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
