// A recording stand-in for the platform layer: every call is kept with its arguments, input and
// clock are scripted by the test, and loads succeed or fail by path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fake {

struct Call {
    std::string name;     // the platform operation, e.g. "DrawGraphAt"
    std::string path;     // loads, music, message texts, log lines
    std::vector<long long> args;
    int blend_mode = 0;   // blend in force at the time of a draw
    int blend_value = 0;
};

// Forgets every call, handle and script; the clock goes back to 0.
void reset();

const std::vector<Call>& calls();
std::vector<Call> calls_named(const std::string& name);
// Just the arguments of the calls of that name, in order.
std::vector<std::vector<long long>> args_of(const std::string& name);
void clear_calls();  // keeps handles, clock and scripts

// Input. Each GetPadInputBits call takes the next scripted word; when the script has run out the
// steady word is returned. A source function, when set, wins over both.
void set_input(int bits);
void script_input(const std::vector<int>& words);
void set_input_source(std::function<int()> source);

// Clock: GetMillisecondCount returns it; Sleep advances it.
void set_clock(uint32_t ms);
uint32_t clock();
// Added to the clock by every GetMillisecondCount call (0 by default).
void set_clock_step(uint32_t ms);

// ProcessMessage returns -1 from its n-th call on (1-based); 0 means never.
void set_quit_on_process_call(int n);
int process_calls();
// Called at every ProcessMessage before it answers; returning true reports the quit from then on.
void set_process_hook(std::function<bool()> hook);
// Called at every PresentBackScreen.
void set_present_hook(std::function<void()> hook);

void set_message_box_answer(int answer);  // 6 (Yes) by default
void set_start_fails(bool fails);

// Loads of this path fail (-1; a divided load leaves its output alone).
void fail_path(const std::string& path);

// What a picture handle shows: "path" for a whole picture, "path#cell" for a divided one; "" for
// an unknown or released handle.
std::string image_name(int handle);
// The path a sound handle was loaded from, "" if unknown.
std::string sound_path(int handle);
// Handle of the image named like image_name() gives, or -1.
int image_handle(const std::string& name);
int sound_handle(const std::string& path);

// Music state.
std::string music_playing();  // "" when none

// Lines written to the log.
const std::vector<std::string>& log_lines();

}  // namespace fake
