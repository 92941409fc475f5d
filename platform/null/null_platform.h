// The null platform: the game on no machine at all. Nothing is drawn or heard, every load
// succeeds without touching a file, and the clock runs only by the game's own sleeps, so a run
// costs just the game's logic and comes out the same every time. The replay tools, the replays
// and the soak script it through these calls; the game itself never includes this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace null_platform {

// Forgets hooks, handles, music, the log and the counts; the clock goes back to 0.
void reset();

// Every GetPadInputBits call answers from the source (0 when none is set).
void set_input_source(std::function<int()> source);
// Called at every PresentBackScreen, after the present has been counted.
void set_present_hook(std::function<void()> hook);
// Called at every ProcessMessage; once it returns true, the quit is reported from then on.
void set_process_hook(std::function<bool()> hook);
void set_message_box_answer(int answer);  // 7 (No) by default

uint64_t presents();  // PresentBackScreen calls since the reset
uint64_t draws();     // DrawGraphAt and DrawGraphStretched calls since the reset
std::string music_playing();  // "" when none
const std::vector<std::string>& log_lines();

}  // namespace null_platform
