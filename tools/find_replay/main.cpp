// find_replay: records a replay of one stage, or of the whole game, by searching for it.
//
//   find_replay --stage N [--seed S] [--data DIR] [--out FILE] [--verbose]
//   find_replay --game [--seed S] [--data DIR] [--out FILE] [--verbose]
//
// Run from the repository root; by default the stages come from Material/Data and the replay
// goes to tests/replays/StageNN.replay or tests/replays/game.replay. Nothing is written unless
// the replay runner plays the replay back as passing. Exit code 0 when written, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/find_replay/find_replay.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: find_replay (--stage N | --game) [--seed S] [--data DIR] [--out FILE] "
                 "[--verbose]\n");
    return 2;
}

bool number(const char* text, unsigned long long* out) {
    char* end = nullptr;
    if (text == nullptr || *text < '0' || *text > '9') return false;
    *out = std::strtoull(text, &end, 10);
    return *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    FindOptions options;
    int stage = 0;
    bool game = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long n = 0;
        if (arg == "--stage" && number(value, &n) && n >= 1 && n <= 9) {
            stage = static_cast<int>(n);
            ++i;
        } else if (arg == "--game") {
            game = true;
        } else if (arg == "--seed" && number(value, &n)) {
            options.first_seed = n;
            ++i;
        } else if (arg == "--data" && value != nullptr) {
            options.data_dir = value;
            ++i;
        } else if (arg == "--out" && value != nullptr) {
            out = value;
            ++i;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else {
            return usage();
        }
    }
    if (game == (stage != 0)) return usage();
    if (out.empty()) {
        char name[64];
        std::snprintf(name, sizeof name, "tests/replays/Stage%02d.replay", stage);
        out = game ? "tests/replays/game.replay" : name;
    }

    auto started = std::chrono::steady_clock::now();
    FoundReplay found = game ? find_game_replay(options) : find_stage_replay(stage, options);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string what = game ? "the whole game" : "stage " + std::to_string(stage);
    if (!found.found) {
        std::fprintf(stderr, "find_replay: no replay of %s: %s (%.1f s)\n", what.c_str(),
                     found.failure.c_str(), seconds);
        return 1;
    }
    std::string command = game ? "find_replay --game" : "find_replay --stage " + std::to_string(stage);
    std::vector<std::string> comments = {
        "Tarnweald: a replay of " + what + ", " + std::to_string(found.replay.words.size()) +
            " frames.",
        "Found by " + command + "; run it again after the stage files change.",
    };
    if (!write_replay(out, found.replay, comments)) {
        std::fprintf(stderr, "find_replay: %s could not be written\n", out.c_str());
        return 1;
    }
    std::printf("%s: %zu frames, seed %llu, found in %.1f s\n", out.c_str(),
                found.replay.words.size(), static_cast<unsigned long long>(found.replay.seed),
                seconds);
    return 0;
}
