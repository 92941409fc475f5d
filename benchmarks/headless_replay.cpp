// The game on the real layer, headless, fed by a replay: the replay benchmark's helper. Linked
// with -Wl,--wrap= for the input (the replay's words), the pacing sleep (gone), the present and
// the message pump (counted, to follow the replay), the start-up question (answered No at once)
// and the picture calls (recorded for the plain SDL frames).
//
//   headless_replay game GAME_REPLAY           the whole game, from start-up to the title after it
//   headless_replay peak-memory GAME_REPLAY    runs `game` as a child and answers its ru_maxrss
//   headless_replay frames STAGE_REPLAY        serves the stage's frames through the layer
//   headless_replay plain STAGE_REPLAY         plays the stage once recording its draw calls, then
//                                              serves the same frames issued straight to SDL
// The stage is the one that Save.txt in the working directory holds, loaded through Continue.
//
// Answers go to fd 4 as 64-bit numbers. peak-memory answers the child's peak in KB. Serving first
// answers the number of frames it has (-1 when it cannot start), then for every byte read on
// fd 3 it plays the next frame and answers the nanoseconds that frame took.
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "benchmarks/plain_sdl_frames.h"
#include "game/main_loop.h"
#include "game/random.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "tools/replay/replay_file.h"
#include "tools/replay/replay_run.h"

extern char** environ;

namespace {

constexpr int CommandFd = 3;
constexpr int AnswerFd = 4;

Replay replay;
uint64_t presents = 0;
bool seeded = false;
// The stage modes stop the game's loops at the head of the stage's first frame, and then play
// its frames one by one themselves.
bool stop_at_first_frame = false;
bool serving = false;
int word = 0;
bool whole_game = false;

bool recording = false;
PlainSdlFrames plain;
int blend_alpha = 255;

void answer(int64_t value) {
    if (write(AnswerFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) std::exit(1);
}

int64_t nanoseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The wrapped platform operations, by their mangled names.
extern "C" {
int __real__Z15GetPadInputBitsi(int);
int __real__Z17PresentBackScreenv();
int __real__Z14ProcessMessagev();
int __real__Z11ClearScreenv();
int __real__Z11DrawGraphAtiiii(int, int, int, int);
int __real__Z18DrawGraphStretchediiiiii(int, int, int, int, int, int);
int __real__Z12SetBlendModeii(int, int);
int __real__Z13LoadGraphFilePKci(const char*, int);
int __real__Z20LoadDividedGraphFilePKciiiiiPii(const char*, int, int, int, int, int, int*, int);

int __wrap__Z15GetPadInputBitsi(int) {
    if (whole_game) return presents < replay.words.size() ? replay.words[presents] : 0;
    return serving ? word : continue_word(presents);
}

void __wrap__Z5Sleepj(uint32_t) {}

int __wrap__Z11MessageBoxAPvPKcS1_j(void*, const char*, const char*, unsigned) { return MessageBoxAnswerNo; }

int __wrap__Z17PresentBackScreenv() {
    ++presents;
    return __real__Z17PresentBackScreenv();
}

int __wrap__Z14ProcessMessagev() {
    // The start-up's seed from the clock is replaced at the first loop head, as a replay's is.
    if (!seeded) seed_random(static_cast<uint32_t>(replay.seed));
    seeded = true;
    int result = __real__Z14ProcessMessagev();
    if (result != 0) return result;
    if (stop_at_first_frame && in_game && scene != Scene::Ended) return -1;
    if (whole_game && presents >= replay.words.size()) return -1;
    return 0;
}

int __wrap__Z11ClearScreenv() {
    if (recording) plain.clear();
    return __real__Z11ClearScreenv();
}

int __wrap__Z11DrawGraphAtiiii(int x, int y, int handle, int transparent) {
    if (recording) plain.draw(handle, x, y, x, y, false, transparent != 0, blend_alpha);
    return __real__Z11DrawGraphAtiiii(x, y, handle, transparent);
}

int __wrap__Z18DrawGraphStretchediiiiii(int x1, int y1, int x2, int y2, int handle, int transparent) {
    if (recording) plain.draw(handle, x1, y1, x2, y2, true, transparent != 0, blend_alpha);
    return __real__Z18DrawGraphStretchediiiiii(x1, y1, x2, y2, handle, transparent);
}

int __wrap__Z12SetBlendModeii(int mode, int value) {
    blend_alpha = mode == BlendAlpha ? value : 255;
    return __real__Z12SetBlendModeii(mode, value);
}

int __wrap__Z13LoadGraphFilePKci(const char* path, int flags) {
    int handle = __real__Z13LoadGraphFilePKci(path, flags);
    if (handle > 0) plain.note_picture(handle, path, 0, 0, -1, -1);
    return handle;
}

int __wrap__Z20LoadDividedGraphFilePKciiiiiPii(const char* path, int total, int columns, int rows, int width,
                                                int height, int* out, int flags) {
    int result = __real__Z20LoadDividedGraphFilePKciiiiiPii(path, total, columns, rows, width, height, out, flags);
    if (result == 0) {
        for (int i = 0; i < total; ++i) {
            plain.note_picture(out[i], path, i % columns * width, i / columns * height, width, height);
        }
    }
    return result;
}
}  // extern "C"

namespace {

bool read_replay_or_say(const char* path) {
    std::string error;
    if (read_replay(path, &replay, &error)) return true;
    std::fprintf(stderr, "headless_replay: %s: %s\n", path, error.c_str());
    return false;
}

int peak_memory(char** argv) {
    // Measured one process further down: a child's ru_maxrss also counts what its parent held
    // when it forked, and this process holds little.
    char* args[] = {argv[0], const_cast<char*>("game"), argv[2], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, CommandFd);
    posix_spawn_file_actions_addclose(&actions, AnswerFd);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        answer(-1);
        return 1;
    }
    answer(usage.ru_maxrss);
    return 0;
}

// The stage through the title's Continue, up to the head of its first frame.
bool start_stage() {
    SetWindowCaption("Tarnweald");
    ChangeWindowMode(1);
    SetScreenMode(640, 480, 32, 60);
    if (StartLibrary() != 0) return false;
    SetDrawTarget(ScreenBack);
    stop_at_first_frame = true;
    run_game();
    stop_at_first_frame = false;
    return in_game && scene == Scene::Intro;
}

int serve(bool through_plain_sdl) {
    const size_t frames = replay.words.size();
    SDL_Surface* back = nullptr;
    if (!start_stage()) {
        answer(-1);
        return 1;
    }
    serving = true;
    if (through_plain_sdl) {
        recording = true;
        for (size_t f = 0; f < frames; ++f) {
            plain.begin_frame();
            word = replay.words[f];
            run_frame();
        }
        recording = false;
        std::string error;
        // The layer's own back buffer, drawn into by SDL instead of the layer.
        back = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(sdl::back_pixels()), sdl::ScreenWidth,
                                                  sdl::ScreenHeight, 32, sdl::ScreenWidth * 4,
                                                  SDL_PIXELFORMAT_RGB888);
        if (back == nullptr || !plain.prepare(&error)) {
            std::fprintf(stderr, "headless_replay: %s\n", back == nullptr ? SDL_GetError() : error.c_str());
            answer(-1);
            return 1;
        }
    }
    answer(static_cast<int64_t>(frames));
    for (size_t f = 0;; ++f) {
        char command = 0;
        if (read(CommandFd, &command, 1) != 1) break;
        if (f >= frames) {
            answer(-1);
            continue;
        }
        // The window's messages are handled between frames, as the frame loop's head does.
        __real__Z14ProcessMessagev();
        const auto start = std::chrono::steady_clock::now();
        if (through_plain_sdl) {
            plain.issue(f, back);
            PresentBackScreen();
        } else {
            word = replay.words[f];
            run_frame();
        }
        answer(nanoseconds_since(start));
    }
    if (back != nullptr) SDL_FreeSurface(back);
    EndLibrary();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode == "game" || mode == "peak-memory") && argc == 3) {
        if (!read_replay_or_say(argv[2])) return 2;
        if (mode == "peak-memory") return peak_memory(argv);
        whole_game = true;
        return game_main() == 0 ? 0 : 1;
    }
    if ((mode == "frames" || mode == "plain") && argc == 3) {
        if (!read_replay_or_say(argv[2])) return 2;
        return serve(mode == "plain");
    }
    std::fprintf(stderr, "usage: headless_replay game|peak-memory GAME_REPLAY\n"
                         "       headless_replay frames|plain STAGE_REPLAY\n");
    return 2;
}
