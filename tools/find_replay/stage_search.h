// The search for one stage's input: from a stage just loaded, frame by frame to the frame that
// confirms its clear picture, with no game over and no retry.
//
// A plan at the level of the map picks what to do next from what the stage holds now (a weapon
// for an enemy left, the reflector for a shooter, a key for a door, the gate item for the gate,
// then the goal); the movement graph gives the frames from every resting place to it. Each frame
// tries the inputs that lead closer first, plays each through the game, and keeps the first one
// after which the player can still live through a short look-ahead. When no input is safe the
// search goes back some frames and bans what it chose there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StageSearchOptions {
    // The first frame's word when the stage's first frame is also the title's confirming frame.
    int first_word = -1;
    long frame_limit = 40000;  // real frames tried, backtracking included, before giving up
    bool verbose = false;
};

struct StageSearchResult {
    bool found = false;
    std::vector<int> words;  // one per frame, the confirming frame last
    long frames_tried = 0;
    std::string failure;
};

// Plays the stage loaded now and leaves the game just after the confirming frame.
StageSearchResult search_stage(const StageSearchOptions& options);
