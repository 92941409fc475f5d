/*
 * Looks for replay words seed by seed and accepts them only when a separate playback passes. An
 * attempt starts the game in a scratch folder, gets through the title menu on scripted input, then
 * hands the input over to the stage search and gathers the words it returns. The game's state is
 * global, so it is reset before the playback starts, and attempts can only run one after another.
 */
#include "tools/find_replay/find_replay.h"

#include <cstdio>
#include <fstream>

#include "game/assets.h"
#include "game/main_loop.h"
#include "game/random.h"
#include "game/stage_loader.h"
#include "game/title_menu.h"
#include "platform/null/null_platform.h"
#include "platform/platform.h"
#include "tests/support/game_state.h"
#include "tools/find_replay/search_input.h"
#include "tools/find_replay/stage_search.h"
#include "tools/replay/replay_run.h"
#include "tools/replay/scratch_dir.h"

namespace {

constexpr int LastStage = 9;

// The start-up as the runner's loops make it, with the replay's seed in place of the clock's.
void start_up(uint64_t seed) {
    // The seed goes in last, so that init_game cannot disturb the generator afterwards. Only its
    // low 32 bits count here: 1 and 4294967297 start the game alike.
    reset_game_state();
    null_platform::reset();
    init_game();
    seed_random(static_cast<uint32_t>(seed));
}

void read_search_word() {
    null_platform::set_input_source([] { return search_word(); });
}

std::string stage_name(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "Stage%02d.replay", stage);
    return name;
}

StageSearchResult search_loaded_stage(const FindOptions& options, int first_word) {
    StageSearchOptions search;
    search.first_word = first_word;
    search.frame_limit = options.frame_limit;
    search.verbose = options.verbose;
    return search_stage(search);
}

FoundReplay try_stage(int stage, uint64_t seed, const FindOptions& options) {
    FoundReplay found;
    found.replay.seed = seed;
    {
        // The enclosing block ends this object's life before the playback below begins.
        ScratchWorkDir dir(options.data_dir);
        if (!dir.ok()) {
            found.failure = "no scratch folder";
            return found;
        }
        // The save holds just the stage number, for the title's Continue to pick up. The unnamed
        // stream is closed at the end of this statement, so the text is in the file before the
        // game starts.
        std::ofstream("Material/Data/Save.txt", std::ios::binary) << stage;
        start_up(seed);
        null_platform::set_input_source(
            [] { return continue_word(null_platform::presents()); });
        run_title_menu();
        // The search word replaces the menu script only once the menu has returned, and before the
        // stage is loaded.
        read_search_word();
        load_stage();
        if (!in_game || stage_number != stage) {
            found.failure = "stage " + std::to_string(stage) + " did not load";
            return found;
        }
        StageSearchResult result = search_loaded_stage(options, -1);
        // Reset before the result is looked at, so failure and success alike leave the globals at
        // zero.
        reset_game_state();
        null_platform::reset();
        if (!result.found) {
            found.failure = result.failure;
            return found;
        }
        found.replay.words = result.words;
    }
    ReplayOptions run;
    run.data_dir = options.data_dir;
    // The playback has the last word: a finished search still gives found = false if the runner
    // refuses it, with the runner's reason as the failure. The words stay in the returned replay
    // either way.
    ReplayResult check = play_stage_replay(stage_name(stage), found.replay, stage, run);
    found.found = check.passed;
    found.failure = check.failure;
    return found;
}

FoundReplay try_game(uint64_t seed, const FindOptions& options) {
    FoundReplay found;
    found.replay.seed = seed;
    {
        ScratchWorkDir dir(options.data_dir);
        if (!dir.ok()) {
            found.failure = "no scratch folder";
            return found;
        }
        start_up(seed);
        // One title frame, then the first button: Start. The confirming frame is not presented,
        // so stage 1's first frame reads the same word.
        std::vector<int>& words = found.replay.words;
        words.push_back(0);
        null_platform::set_input_source([] { return null_platform::presents() < 1 ? 0 : PadButton1; });
        run_title_menu();
        read_search_word();
        // Counts on each search leaving the game at the end of its stage, so that the next
        // load_stage carries on from there. The loop ends when in_game has dropped to zero.
        while (in_game) {
            load_stage();
            int stage = stage_number;
            if (options.verbose) std::fprintf(stderr, "stage %d from frame %zu\n", stage, words.size());
            // Stage 1 is tied to the button that confirmed Start, because its first frame still
            // reads it; the other stages pass -1.
            StageSearchResult result = search_loaded_stage(options, stage == 1 ? PadButton1 : -1);
            if (!result.found) {
                found.failure = "stage " + std::to_string(stage) + ": " + result.failure;
                reset_game_state();
                null_platform::reset();
                return found;
            }
            words.insert(words.end(), result.words.begin(), result.words.end());
        }
        // Back at the title: one frame of it, nothing pressed.
        words.push_back(0);
        reset_game_state();
        null_platform::reset();
    }
    ReplayOptions run;
    run.data_dir = options.data_dir;
    ReplayResult check = play_game_replay("game.replay", found.replay, run);
    found.found = check.passed;
    found.failure = check.failure;
    return found;
}

template <class Try>
FoundReplay over_seeds(const FindOptions& options, Try attempt) {
    // With first_seed 1 and 8 tries, seeds 1 to 8 are attempted, stopping at the first success. If
    // all fail, the last seed's failure is returned; with no tries at all the failure text stays
    // empty.
    FoundReplay found;
    for (int i = 0; i < options.seeds_to_try; ++i) {
        uint64_t seed = options.first_seed + i;
        found = attempt(seed);
        if (found.found) return found;
        if (options.verbose) std::fprintf(stderr, "seed %llu: %s\n", static_cast<unsigned long long>(seed), found.failure.c_str());
    }
    return found;
}

}  // namespace

FoundReplay find_stage_replay(int stage, const FindOptions& options) {
    if (stage < 1 || stage > LastStage) return {false, {}, "no stage " + std::to_string(stage)};
    return over_seeds(options, [&](uint64_t seed) { return try_stage(stage, seed, options); });
}

FoundReplay find_game_replay(const FindOptions& options) {
    return over_seeds(options, [&](uint64_t seed) { return try_game(seed, options); });
}
