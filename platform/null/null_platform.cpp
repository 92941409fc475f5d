/*
 * Implements the platform calls on one in-memory State, which the null_platform functions script
 * and inspect. Input, presents and the quit come from hooks that run inside the matching platform
 * call, on the caller's stack. Drawing only counts, music only keeps its path, and log lines pile
 * up in a vector. Calling reset between runs keeps one run from leaking into the next.
 */
#include "platform/null/null_platform.h"

#include "platform/platform.h"

namespace null_platform {
namespace {

struct State {
    std::function<int()> input_source;
    std::function<void()> present_hook;
    std::function<bool()> process_hook;
    int message_box_answer = MessageBoxAnswerNo;
    bool quit_seen = false;
    uint64_t presents = 0;
    uint64_t draws = 0;
    uint32_t clock = 0;
    int next_image = 1;
    int next_sound = 1;
    std::string music;
    std::vector<std::string> log;
};

// Built on first use, so it is ready even for a call made during static initialisation.
State& state() {
    static State s;
    return s;
}

}  // namespace

// Assigns a fresh State to the same object, so a reference from log_lines stays valid but then
// shows an empty log.
void reset() { state() = State{}; }
void set_input_source(std::function<int()> source) { state().input_source = std::move(source); }
void set_present_hook(std::function<void()> hook) { state().present_hook = std::move(hook); }
void set_process_hook(std::function<bool()> hook) { state().process_hook = std::move(hook); }
void set_message_box_answer(int answer) { state().message_box_answer = answer; }
uint64_t presents() { return state().presents; }
uint64_t draws() { return state().draws; }
std::string music_playing() { return state().music; }
const std::vector<std::string>& log_lines() { return state().log; }

}  // namespace null_platform

using null_platform::state;

int SetWindowCaption(const char*) { return 0; }
int ChangeWindowMode(int) { return 0; }
int SetScreenMode(int, int, int, int) { return 0; }
int StartLibrary() { return 0; }
int EndLibrary() { return 0; }
int SetDrawTarget(int target) { return target == ScreenBack ? 0 : -1; }

int ProcessMessage() {
    auto& s = state();
    // Once the quit is seen the hook is not asked again, so a hook that returns true a single time
    // is enough.
    if (!s.quit_seen && s.process_hook && s.process_hook()) s.quit_seen = true;
    return s.quit_seen ? -1 : 0;
}

int ClearScreen() { return 0; }

int PresentBackScreen() {
    // Counted first, so a hook that reads presents() sees 1 during the first present.
    ++state().presents;
    if (state().present_hook) state().present_hook();
    return 0;
}

uint32_t GetMillisecondCount() { return state().clock; }
// Returns at once and only moves the clock, which stands still between sleeps: a loop that waits
// on GetMillisecondCount without sleeping would not end.
void Sleep(uint32_t milliseconds) { state().clock += milliseconds; }
int MessageBoxA(void*, const char*, const char*, unsigned) { return state().message_box_answer; }

int DeleteAllGraphs(int) { return 0; }
// Numbers go on rising even after DeleteAllGraphs, so no handle is issued twice before a reset.
int LoadGraphFile(const char*, int) { return state().next_image++; }
int LoadDividedGraphFile(const char*, int total, int, int, int, int, int* out, int) {
    // Cells get consecutive handles: after a reset, a first load of 6 cells fills out with 1 to 6.
    for (int i = 0; i < total; ++i) out[i] = state().next_image++;
    return 0;
}
int DrawGraphAt(int, int, int, int) {
    ++state().draws;
    return 0;
}
int DrawGraphStretched(int, int, int, int, int, int) {
    ++state().draws;
    return 0;
}
int SetBlendMode(int, int) { return 0; }

int LoadSoundFile(const char*, int, int) { return state().next_sound++; }
int PlaySoundHandle(int handle, int, int) { return handle == -1 ? -1 : 0; }
int PlayMusicFile(const char* path, int) {
    state().music = path ? path : "";
    return 0;
}
int StopBackgroundMusic() {
    state().music.clear();
    return 0;
}
int IsMusicPlaying() { return state().music.empty() ? 0 : 1; }

int GetPadInputBits(int) { return state().input_source ? state().input_source() : 0; }

int WriteLogLine(const char* text) {
    state().log.emplace_back(text ? text : "");
    return 0;
}
