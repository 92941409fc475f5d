/*
 * Plays recorded input through the game's own main loop on the null platform and judges the
 * outcome. Each of the two play functions sets up a Run and a scratch folder, then gives
 * run_on_null_platform its callbacks: one supplies the word for an input read, one checks the game
 * after a present, and one tells at a loop head whether to stop. They share the Run, in which the
 * first pass or failure stands. The game's state is global, so it is reset before a run and two
 * runs cannot overlap.
 */
#include "tools/replay/replay_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "game/main_loop.h"
#include "game/random.h"
#include "game/records.h"
#include "game/scenes.h"
#include "game/tile_map.h"
#include "game/title_menu.h"
#include "platform/null/null_platform.h"
#include "platform/platform.h"
#include "tests/support/game_state.h"
#include "tools/replay/scratch_dir.h"

namespace {

constexpr int LastStage = 9;

// What one run has seen so far; the hooks fill it in as the game's loops call them.
struct Run {
    const std::string& name;
    const Replay& replay;
    const ReplayOptions& options;
    ReplayResult result;
    bool seeded = false;
    bool settled = false;  // passed or failed: the next loop head quits

    void fail(int frame, const std::string& what) {
        if (settled) return;
        result.failure = name + ": " + describe_frame(frame, what);
        settled = true;
    }
    void pass() {
        if (settled) return;
        result.passed = true;
        settled = true;
    }
    // The start-up seeds from the calendar clock before the first loop head; the replay's seed
    // takes its place there.
    void seed_at_first_loop_head() {
        // Seeding again at a later loop head would restart the random numbers in the middle of
        // play.
        if (seeded) return;
        seed_random(static_cast<uint32_t>(replay.seed));
        seeded = true;
    }
    int word(uint64_t index) const {
        return index < replay.words.size() ? replay.words[index] : 0;
    }
    // A loop head that finds a stage under way where the one before it found the scene ended has
    // a stage load between them: an attempt has begun. The scene at a present cannot tell, as an
    // attempt may leave its intro on its first frame.
    bool last_head_saw_end = true;
    void note_loop_head(int expected) {
        // Once the verdict is in, a stage load no longer counts: a passed stage runs on into the
        // next one, which would otherwise be reported as the wrong stage.
        if (!settled && in_game && scene != Scene::Ended && last_head_saw_end) {
            result.intros.push_back(stage_number);
            if (stage_number != expected) {
                fail(static_cast<int>(null_platform::presents()) + 1,
                     "stage " + std::to_string(stage_number) + "'s intro where stage " +
                         std::to_string(expected) + "'s was due");
            }
        }
        last_head_saw_end = scene == Scene::Ended;
    }
    // Game over and retry are never part of a replay.
    void check_clean(int frame) {
        if (scene == Scene::GameOver) fail(frame, "game over");
        if (retry_pending) fail(frame, "a retry");
    }
};

void run_on_null_platform(Run& run, std::function<int()> input, std::function<void()> after_present,
                          std::function<int()> expected_stage, std::function<bool()> stop) {
    reset_game_state();
    null_platform::reset();
    null_platform::set_input_source(std::move(input));
    null_platform::set_present_hook(std::move(after_present));
    null_platform::set_process_hook([&run, expected_stage = std::move(expected_stage), stop = std::move(stop)] {
        run.seed_at_first_loop_head();
        run.note_loop_head(expected_stage());
        // stop is asked last, so a wrong stage found at this loop head ends the run at the same
        // head.
        return stop();
    });
    run_game();
    null_platform::reset();
}

}  // namespace

// Reads the game's globals as they are now, so it has to be called while the reported frame is
// current. The cell is given as row, column, hence y before x, the other way round from the
// position.
std::string describe_frame(int frame, const std::string& what) {
    char where[200];
    std::snprintf(where, sizeof where,
                  "; the player stood at (%.2f, %.2f), cell (%d, %d), scene %d, stage %d", player.x,
                  player.y, cell_of(player.y), cell_of(player.x), scene, stage_number);
    return "frame " + std::to_string(frame) + ": " + what + where;
}

ReplayResult play_stage_replay(const std::string& name, const Replay& replay, int stage,
                               const ReplayOptions& options) {
    Run run{name, replay, options, {}};
    ScratchWorkDir dir(options.data_dir);
    if (!dir.ok() || stage < 1 || stage > LastStage) {
        run.result.failure = name + ": no scratch folder for stage " + std::to_string(stage);
        return run.result;
    }
    // The temporary stream closes at the end of this statement, so the save is written out before
    // the game starts.
    std::ofstream("Material/Data/Save.txt", std::ios::binary) << stage;

    bool playing = false;  // from the stage's first read of input on
    uint64_t first_frame = 0;
    auto frame_number = [&] { return static_cast<int>(null_platform::presents() - first_frame); };
    auto input = [&]() -> int {
        // The first read after the game enters the stage fixes where frame 0 lies; until then
        // continue_word steers the title. If that read comes at present 12, it gets words[0], and
        // reads after the next present get words[1].
        if (!playing && in_game) {
            playing = true;
            first_frame = null_platform::presents();
        }
        if (!playing) {
            return continue_word(null_platform::presents());
        }
        return run.word(null_platform::presents() - first_frame);
    };
    auto after_present = [&] {
        if (!playing || run.settled) return;
        int frame = frame_number();
        run.result.frames = frame;
        run.check_clean(frame);
        if (options.after_frame) options.after_frame(frame);
        // A cleared stage 1 to 8 leaves the game in play with the scene ended and stage_number one
        // higher. After stage 9 the game returns to the title instead, still running, with
        // stage_number at 10.
        bool confirmed = stage < LastStage
                             ? scene == Scene::Ended && in_game && stage_number == stage + 1
                             : !in_game && game_running && stage_number == LastStage + 1;
        if (!confirmed && !in_game) run.fail(frame, "the game went back to the title");
        if (!confirmed && scene == Scene::Ended && in_game) run.fail(frame, "the attempt ended");
        size_t length = replay.words.size();
        // The confirmation must fall exactly on the last word. The subtraction cannot wrap: a
        // frame equal to length has already passed or failed the run, so an early one is below it.
        if (confirmed && static_cast<size_t>(frame) != length) {
            run.fail(frame, "the clear picture confirmed, " + std::to_string(length - frame) +
                                " frames before the replay's end");
        } else if (confirmed) {
            run.pass();
        } else if (static_cast<size_t>(frame) >= length) {
            run.fail(frame, "the replay ended before the clear picture was confirmed");
        }
    };
    bool loaded_next = false;
    auto stop = [&] {
        if (!run.settled) return false;
        // A stage that passed goes on until the game loop has loaded the next one.
        if (run.result.passed && stage < LastStage && !loaded_next) {
            if (!in_game) {
                // Withdrawn by hand, as fail does nothing once the run is settled.
                run.result.passed = false;
                run.result.failure = name + ": stage " + std::to_string(stage + 1) + " was not loaded";
                return true;
            }
            loaded_next = scene == Scene::Intro;
            return loaded_next;
        }
        return true;
    };
    if (replay.words.empty()) {
        run.result.failure = name + ": no frames";
        return run.result;
    }
    run_on_null_platform(run, input, after_present, [stage] { return stage; }, stop);
    // run_game can also return before a check has passed or failed the run; that counts as a
    // failure.
    if (!run.settled) run.result.failure = name + ": the game ended before the replay did";
    return run.result;
}

ReplayResult play_game_replay(const std::string& name, const Replay& replay,
                              const ReplayOptions& options) {
    Run run{name, replay, options, {}};
    ScratchWorkDir dir(options.data_dir);
    if (!dir.ok()) {
        run.result.failure = name + ": no scratch folder";
        return run.result;
    }
    bool started = false;
    bool back_at_title = false;
    int title_frames_after = 0;
    auto input = [&]() -> int {
        if (!started && in_game) {
            started = true;
            if (menu_cursor != MenuEntry::Start) {
                run.fail(static_cast<int>(null_platform::presents()) + 1, "the title chose no Start");
            }
        }
        return run.word(null_platform::presents());
    };
    auto after_present = [&] {
        if (run.settled) return;
        int frame = static_cast<int>(null_platform::presents());
        run.result.frames = frame;
        if (back_at_title) {
            ++title_frames_after;
        } else if (started) {
            run.check_clean(frame);
            if (!in_game) {
                // Coming back to the title is right only after nine intros and with stage_number
                // at 10. This frame just sets the flag; title_frames_after starts with the next,
                // so a title first seen at frame 5000 needs a replay of at least 5001 words.
                back_at_title = run.result.intros.size() == LastStage && stage_number == LastStage + 1;
                if (!back_at_title) run.fail(frame, "the game went back to the title before the end");
            }
        }
        if (options.after_frame) options.after_frame(frame);
        if (static_cast<size_t>(frame) < replay.words.size()) return;
        if (back_at_title && title_frames_after > 0) {
            run.pass();
        } else {
            run.fail(frame, "the replay ended before the game was back at the title");
        }
    };
    // Evaluated before note_loop_head adds the stage: with two intros recorded, stage 3 is due.
    auto expected_stage = [&] { return static_cast<int>(run.result.intros.size()) + 1; };
    auto stop = [&] { return run.settled; };
    if (replay.words.empty()) {
        run.result.failure = name + ": no frames";
        return run.result;
    }
    run_on_null_platform(run, input, after_present, expected_stage, stop);
    if (!run.settled) run.result.failure = name + ": the game ended before the replay did";
    return run.result;
}
