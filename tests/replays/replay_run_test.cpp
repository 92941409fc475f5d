// The replay runner on small fixture stages: what passes, and that each way a replay can go
// wrong fails with the frame and where the player stood.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/replay/replay_run.h"

namespace {

std::string walled_map() {
    std::string text;
    for (int row = 0; row < 40; ++row) text += std::string(40, '0') + "\n";
    for (int row = 0; row < 40; ++row) {
        text += row == 0 || row == 39 ? std::string(40, '1') : "1" + std::string(38, '0') + "1";
        text += "\n";
    }
    return text;
}

// The player starts on the goal: the clear picture slides in from the first frame.
std::string on_goal() { return "1 1\n1 1\n0\n0\n0\n" + walled_map(); }
// Four cells to walk right, 32 frames; a patrol three cells below walks toward nobody.
std::string walk_right() { return "1 1\n5 1\n1\n0 3 6 0 2 0 8\n0\n0\n" + walled_map(); }
// A patrol next to the start walks into the player; a second one keeps the stage from clearing.
std::string patrol_ahead() {
    return "1 1\n5 5\n2\n0 2 1 0 2 0 7\n0 30 30 0 2 0 7\n0\n0\n" + walled_map();
}

class ReplayRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnweald-replay-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        options_.data_dir = dir_;
        for (int stage = 1; stage <= 9; ++stage) write_stage(stage, on_goal());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void write_stage(int stage, const std::string& text) {
        char name[16];
        std::snprintf(name, sizeof name, "Stage%02d.txt", stage);
        std::ofstream(std::filesystem::path(dir_) / name, std::ios::binary) << text;
    }

    static Replay replay_of(std::vector<std::pair<int, int>> runs) {
        Replay replay;
        replay.seed = 1234;
        for (auto [count, word] : runs) replay.words.insert(replay.words.end(), count, word);
        return replay;
    }

    std::string dir_;
    ReplayOptions options_;
};

TEST_F(ReplayRunTest, AStageReplayPassesOnTheFrameThatConfirmsItsClearPicture) {
    write_stage(2, walk_right());
    // On the goal after 32 steps; the picture is in place 80 frames later.
    Replay replay = replay_of({{32, PadRight}, {79, 0}, {1, PadButton1}});
    int frames_seen = 0;
    options_.after_frame = [&](int frame) { frames_seen = frame; };
    ReplayResult result = play_stage_replay("walk", replay, 2, options_);
    EXPECT_TRUE(result.passed) << result.failure;
    EXPECT_EQ(result.frames, 112);
    EXPECT_EQ(frames_seen, 112);
    EXPECT_EQ(result.intros, std::vector<int>{2});

    // The last stage's confirm goes back to the title instead of loading a stage.
    result = play_stage_replay("last", replay_of({{80, 0}, {1, PadButton1}}), 9, options_);
    EXPECT_TRUE(result.passed) << result.failure;
    EXPECT_EQ(result.frames, 81);
}

TEST_F(ReplayRunTest, AStageReplayFailsNamingTheFrameAndThePlayersPlace) {
    write_stage(2, walk_right());
    write_stage(4, patrol_ahead());
    struct Case {
        const char* what;
        int stage;
        Replay replay;
        std::string failure;
    };
    const Case cases[] = {
        {"short", 2, replay_of({{32, PadRight}, {79, 0}}),
         "short: frame 111: the replay ended before the clear picture was confirmed; the player "
         "stood at (200.00, 40.00), cell (1, 5), scene 15, stage 2"},
        {"long", 2, replay_of({{32, PadRight}, {79, 0}, {3, PadButton1}}),
         "long: frame 112: the clear picture confirmed, 2 frames before the replay's end; the "
         "player stood at (200.00, 40.00), cell (1, 5), scene 0, stage 3"},
        {"retry", 2, replay_of({{1, 0}, {1, PadButton1}}),
         "retry: frame 2: a retry; the player stood at (40.00, 40.00), cell (1, 1), scene 0, stage 2"},
        {"quit", 2, replay_of({{3, PadRight}, {1, PadButton2}}),
         "quit: frame 4: the game went back to the title; the player stood at (55.00, 40.00), cell "
         "(1, 1), scene 0, stage 2"},
        {"touch", 4, replay_of({{100, 0}}),
         "touch: frame 19: game over; the player stood at (40.00, 40.00), cell (1, 1), scene 14, "
         "stage 4"},
        {"empty", 2, replay_of({}), "empty: no frames"},
    };
    for (const Case& c : cases) {
        ReplayResult result = play_stage_replay(c.what, c.replay, c.stage, options_);
        EXPECT_FALSE(result.passed) << c.what;
        EXPECT_EQ(result.failure, c.failure) << c.what;
    }
}

TEST_F(ReplayRunTest, TheGameReplayGoesFromTheTitleThroughTheNineStagesBackToTheTitle) {
    // One title frame, then the first button held: Start, and every clear picture on its 81st
    // frame; the title opens again with the button still held, so it waits.
    Replay whole = replay_of({{1, 0}, {9 * 81 + 1, PadButton1}});
    ReplayResult result = play_game_replay("game", whole, options_);
    EXPECT_TRUE(result.passed) << result.failure;
    EXPECT_EQ(result.intros, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(result.frames, 731);

    Replay short_of_title = replay_of({{1, 0}, {9 * 81, PadButton1}});
    result = play_game_replay("game", short_of_title, options_);
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.failure,
              "game: frame 730: the replay ended before the game was back at the title; the player "
              "stood at (40.00, 40.00), cell (1, 1), scene 0, stage 10");

    // Continue with no save file starts stage 1 too, but it is not a run from Start.
    Replay continued = replay_of({{11, PadDown}, {9 * 81 + 1, PadButton1}});
    result = play_game_replay("continue", continued, options_);
    EXPECT_FALSE(result.passed);
    EXPECT_NE(result.failure.find("continue: frame 12: the title chose no Start"), std::string::npos)
        << result.failure;
}

}  // namespace
