// Plays a replay through the game's own loops on the null platform and says whether it did what
// a replay of its kind must.
//
// A stage replay begins with the first frame of play of its stage, loaded through the title's
// Continue with Save.txt holding the stage, and ends on the frame that confirms the stage's clear
// picture: no game over, no retry, no quit. The game replay begins with the first title frame,
// chooses Start, plays stages 1 to 9 in order in one run and ends back at the title.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/replay/replay_file.h"

// A stage replay's run reaches its stage through the title: Down held on the title's first
// eleven frames moves the cursor to Continue, and the first button on the next confirms it.
constexpr uint64_t TitleFramesToContinue = 11;

struct ReplayResult {
    bool passed = false;
    // Names the replay, the frame (from 1) and where the player stood.
    std::string failure;
    int frames = 0;           // frames presented while the replay's words lasted
    std::vector<int> intros;  // the stage of every intro begun, in order
};

struct ReplayOptions {
    // The folder the stage files are taken from (copied into a scratch working directory).
    std::string data_dir;
    // Called after every presented frame of the replay with its number (from 1).
    std::function<void(int frame)> after_frame;
};

ReplayResult play_stage_replay(const std::string& name, const Replay& replay, int stage,
                               const ReplayOptions& options);
ReplayResult play_game_replay(const std::string& name, const Replay& replay,
                              const ReplayOptions& options);

// The word that every read of the title's input takes, after this many presents since the
// start, to choose Continue.
inline int continue_word(uint64_t presents) {
    return presents < TitleFramesToContinue ? PadDown : PadButton1;
}

// "frame F: what; the player stood at (x, y), cell (row, column), scene S, stage N".
std::string describe_frame(int frame, const std::string& what);
