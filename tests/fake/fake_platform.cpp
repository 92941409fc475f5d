/*
 * Answers the platform calls from memory, so that game code runs without window, sound or real
 * time. Tests set up input, clock, failures and hooks through namespace fake, run the game code,
 * then read back what was recorded. Both sides share one State, which lasts as long as the
 * process, so a test that needs a clean start calls reset() first. Most platform functions append
 * a Call before they act; the clock and the music query leave none.
 */
#include "tests/fake/fake_platform.h"

#include <deque>
#include <map>
#include <set>

#include "platform/platform.h"

namespace fake {
namespace {

struct State {
    std::vector<Call> calls;
    std::deque<int> input_script;
    int steady_input = 0;
    std::function<int()> input_source;
    uint32_t clock = 0;
    uint32_t clock_step = 0;
    // 0 means no planned quit; otherwise the ProcessMessage call, counted from 1, that first
    // reports it.
    int quit_on = 0;
    int process_count = 0;
    bool quit_seen = false;
    std::function<bool()> process_hook;
    std::function<void()> present_hook;
    int message_box_answer = MessageBoxAnswerYes;
    bool start_fails = false;
    std::set<std::string> failing_paths;
    std::map<int, std::string> images;
    std::map<int, std::string> sounds;
    // Handles start at 1, so neither 0 nor the failure value -1 ever names a loaded image.
    int next_image = 1;
    int next_sound = 1;
    std::string music;
    int blend_mode = 0;
    int blend_value = 0;
    std::vector<std::string> log;
};

// Built on first use, so it is ready even for calls made during static initialisation.
State& state() {
    static State s;
    return s;
}

// Stamps the call with the blend in force at that moment, so a test can check how a picture was
// drawn without replaying earlier calls.
void record(const std::string& name, std::vector<long long> args, const std::string& path = "") {
    Call call;
    call.name = name;
    call.path = path;
    call.args = std::move(args);
    call.blend_mode = state().blend_mode;
    call.blend_value = state().blend_value;
    state().calls.push_back(std::move(call));
}

// Null is tested first, since looking it up would build a std::string from it. Loaders rely on
// this: past the check, path is not null.
bool fails(const char* path) { return path == nullptr || state().failing_paths.count(path) > 0; }

}  // namespace

// Also drops the hooks, sets the clock to 0 and restarts handles at 1.
void reset() { state() = State{}; }
const std::vector<Call>& calls() { return state().calls; }
// Forgets the record alone; clock, handles, scripts and the ProcessMessage count carry on.
void clear_calls() { state().calls.clear(); }

std::vector<Call> calls_named(const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : state().calls) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

std::vector<std::vector<long long>> args_of(const std::string& name) {
    std::vector<std::vector<long long>> out;
    for (const Call& c : state().calls) {
        if (c.name == name) out.push_back(c.args);
    }
    return out;
}

void set_input(int bits) { state().steady_input = bits; }
// Replaces whatever is left of an earlier script instead of adding to it.
void script_input(const std::vector<int>& words) {
    state().input_script.assign(words.begin(), words.end());
}
void set_input_source(std::function<int()> source) { state().input_source = std::move(source); }
void set_clock(uint32_t ms) { state().clock = ms; }
uint32_t clock() { return state().clock; }
void set_clock_step(uint32_t ms) { state().clock_step = ms; }
// Counts from the last reset, not from here: after five calls, n = 3 quits on the very next one.
void set_quit_on_process_call(int n) { state().quit_on = n; }
int process_calls() { return state().process_count; }
void set_process_hook(std::function<bool()> hook) { state().process_hook = std::move(hook); }
void set_present_hook(std::function<void()> hook) { state().present_hook = std::move(hook); }
void set_message_box_answer(int answer) { state().message_box_answer = answer; }
void set_start_fails(bool f) { state().start_fails = f; }
void fail_path(const std::string& path) { state().failing_paths.insert(path); }

std::string image_name(int handle) {
    auto it = state().images.find(handle);
    return it == state().images.end() ? "" : it->second;
}
std::string sound_path(int handle) {
    auto it = state().sounds.find(handle);
    return it == state().sounds.end() ? "" : it->second;
}
// The map is ordered by handle, so a file loaded as both 1 and 3 gives 1. Part of a divided
// picture is found under its path, '#' and index.
int image_handle(const std::string& name) {
    for (const auto& [handle, n] : state().images) {
        if (n == name) return handle;
    }
    return -1;
}
int sound_handle(const std::string& path) {
    for (const auto& [handle, p] : state().sounds) {
        if (p == path) return handle;
    }
    return -1;
}
std::string music_playing() { return state().music; }
const std::vector<std::string>& log_lines() { return state().log; }

}  // namespace fake

using fake::record;
using fake::state;

int SetWindowCaption(const char* caption) {
    record("SetWindowCaption", {}, caption);
    return 0;
}
int ChangeWindowMode(int windowed) {
    record("ChangeWindowMode", {windowed});
    return 0;
}
int SetScreenMode(int width, int height, int bits, int refresh_hz) {
    record("SetScreenMode", {width, height, bits, refresh_hz});
    return 0;
}
int StartLibrary() {
    record("StartLibrary", {});
    return state().start_fails ? -1 : 0;
}
int EndLibrary() {
    record("EndLibrary", {});
    return 0;
}
int SetDrawTarget(int target) {
    record("SetDrawTarget", {target});
    return 0;
}
int ProcessMessage() {
    auto& s = state();
    ++s.process_count;
    // The count is already raised when the hook runs, so process_calls() includes this call. Once
    // set, quit_seen stays set until reset: with quit_on = 2 the answers are 0, -1, -1.
    if (s.process_hook && s.process_hook()) s.quit_seen = true;
    if (s.quit_on != 0 && s.process_count >= s.quit_on) s.quit_seen = true;
    record("ProcessMessage", {s.quit_seen ? -1 : 0});
    return s.quit_seen ? -1 : 0;
}
int ClearScreen() {
    record("ClearScreen", {});
    return 0;
}
int PresentBackScreen() {
    record("PresentBackScreen", {});
    // Runs after the record, so the hook finds this present as the last call.
    if (state().present_hook) state().present_hook();
    return 0;
}
uint32_t GetMillisecondCount() {
    // Returns the time before the step: clock 100 and step 16 give 100, then 116. With step 0,
    // time moves only through Sleep and set_clock.
    uint32_t now = state().clock;
    state().clock += state().clock_step;
    return now;
}
int MessageBoxA(void*, const char* text, const char* caption, unsigned flags) {
    record("MessageBoxA", {static_cast<long long>(flags)}, std::string(text) + "|" + caption);
    return state().message_box_answer;
}
void Sleep(uint32_t milliseconds) {
    record("Sleep", {milliseconds});
    // Returns at once and moves the clock instead, so a loop that waits for a time still gets
    // there.
    state().clock += milliseconds;
}

int DeleteAllGraphs(int keep) {
    record("DeleteAllGraphs", {keep});
    // next_image is kept, so an old handle is never given out again and image_name() returns ""
    // for it.
    state().images.clear();
    return 0;
}
int LoadGraphFile(const char* path, int flags) {
    record("LoadGraphFile", {flags}, path ? path : "");
    // A failed load is on record but uses up no handle.
    if (fake::fails(path)) return -1;
    int handle = state().next_image++;
    state().images[handle] = path;
    return handle;
}
int LoadDividedGraphFile(const char* path, int total, int columns, int rows, int width,
                         int height, int* out, int flags) {
    record("LoadDividedGraphFile", {total, columns, rows, width, height, flags},
           path ? path : "");
    if (fake::fails(path)) return -1;
    // Handles are consecutive: from next_image 5, a total of 3 fills out with 5, 6, 7, named
    // path#0 to path#2. The out array needs room for total entries and is left untouched on
    // failure.
    for (int i = 0; i < total; ++i) {
        int handle = state().next_image++;
        state().images[handle] = std::string(path) + "#" + std::to_string(i);
        out[i] = handle;
    }
    return 0;
}
int DrawGraphAt(int x, int y, int handle, int transparent) {
    record("DrawGraphAt", {x, y, handle, transparent});
    return 0;
}
int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    record("DrawGraphStretched", {x1, y1, x2, y2, handle, transparent});
    return 0;
}
int SetBlendMode(int mode, int value) {
    // Recorded before the change, so this call carries the old blend and the following ones the
    // new.
    record("SetBlendMode", {mode, value});
    state().blend_mode = mode;
    state().blend_value = value;
    return 0;
}

int LoadSoundFile(const char* path, int copies, int flags) {
    record("LoadSoundFile", {copies, flags}, path ? path : "");
    if (fake::fails(path)) return -1;
    int handle = state().next_sound++;
    state().sounds[handle] = path;
    return handle;
}
int PlaySoundHandle(int handle, int play_type, int from_start) {
    record("PlaySoundHandle", {handle, play_type, from_start}, fake::sound_path(handle));
    // Fails just for -1, the result of a failed load; an unknown handle succeeds with an empty
    // path on record.
    return handle == -1 ? -1 : 0;
}
int PlayMusicFile(const char* path, int play_type) {
    record("PlayMusicFile", {play_type}, path ? path : "");
    if (fake::fails(path)) {
        // A failed start also ends the track that was playing.
        state().music.clear();
        return -1;
    }
    state().music = path;
    return 0;
}
int StopBackgroundMusic() {
    record("StopBackgroundMusic", {});
    state().music.clear();
    return 0;
}
// Music has no length here: even a track played once counts as playing until it is stopped,
// replaced or reset.
int IsMusicPlaying() { return state().music.empty() ? 0 : 1; }

int GetPadInputBits(int input_type) {
    auto& s = state();
    int word;
    // The source wins over the script, and the script over the steady word. Script {1, 2} with
    // steady 0 reads 1, 2, 0, 0.
    if (s.input_source) {
        word = s.input_source();
    } else if (!s.input_script.empty()) {
        word = s.input_script.front();
        s.input_script.pop_front();
    } else {
        word = s.steady_input;
    }
    record("GetPadInputBits", {input_type, word});
    return word;
}

int WriteLogLine(const char* text) {
    // Kept apart from the calls, so log_lines() survives clear_calls().
    state().log.emplace_back(text ? text : "");
    record("WriteLogLine", {}, text ? text : "");
    return 0;
}
