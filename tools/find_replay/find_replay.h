// The replay finder: searches for the input of one stage or of the whole game on the null
// platform, and keeps only what the replay runner then plays back as passing.
#pragma once

#include <cstdint>
#include <string>

#include "tools/replay/replay_file.h"

struct FindOptions {
    std::string data_dir = "Material/Data";
    uint64_t first_seed = 1;
    int seeds_to_try = 8;  // the next seed is tried when a search fails
    long frame_limit = 20000;
    bool verbose = false;
};

struct FoundReplay {
    bool found = false;
    Replay replay;
    std::string failure;  // why no replay was found, or why the runner refused it
};

// Stage `stage` from its first frame of play, reached through the title's Continue.
FoundReplay find_stage_replay(int stage, const FindOptions& options);
// The title's Start, the nine stages in one run, and back at the title.
FoundReplay find_game_replay(const FindOptions& options);
