// The replay finder on a small fixture stage, so the tool cannot rot while the real searches
// stay out of CI: it must find a clean run that the runner passes, and the same one every time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/find_replay/find_replay.h"
#include "tools/replay/replay_run.h"

namespace {

// A small walled room: a weapon, the patrol it beats, and the goal in a nook behind the gate.
std::string fixture_stage() {
    std::string text = "1 1\n8 1\n2\n8 7 1 0 0.0 0.0 0\n0 3 6 0 1.0 0.0 8\n0\n1\n0 1 4\n";
    for (int row = 0; row < 40; ++row) text += std::string(40, '0') + "\n";
    for (int row = 0; row < 40; ++row) {
        std::string line(40, '1');
        if (row >= 1 && row <= 7) line.replace(1, 9, std::string(9, '0'));
        if (row == 1) line.replace(7, 3, "101");
        if (row == 2) line.replace(7, 3, "111");
        text += line + "\n";
    }
    return text;
}

class FindReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnweald-find-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        for (int stage = 1; stage <= 9; ++stage) {
            char name[16];
            std::snprintf(name, sizeof name, "Stage%02d.txt", stage);
            std::ofstream(std::filesystem::path(dir_) / name, std::ios::binary) << fixture_stage();
        }
        options_.data_dir = dir_;
        options_.seeds_to_try = 1;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_;
    FindOptions options_;
};

TEST_F(FindReplayTest, FindsAStageReplayThatTheRunnerPassesAndFindsItAgain) {
    FoundReplay found = find_stage_replay(3, options_);
    ASSERT_TRUE(found.found) << found.failure;
    ReplayOptions run;
    run.data_dir = dir_;
    ReplayResult result = play_stage_replay("fixture", found.replay, 3, run);
    EXPECT_TRUE(result.passed) << result.failure;
    // Weapon, patrol, gate and goal take some walking, and the clear picture 81 frames.
    EXPECT_GT(found.replay.words.size(), 81u + 30u);

    FoundReplay again = find_stage_replay(3, options_);
    ASSERT_TRUE(again.found) << again.failure;
    EXPECT_EQ(again.replay.words, found.replay.words);
    EXPECT_EQ(again.replay.seed, found.replay.seed);
}

TEST_F(FindReplayTest, FindsAGameReplayFromTheTitleBackToIt) {
    FoundReplay found = find_game_replay(options_);
    ASSERT_TRUE(found.found) << found.failure;
    ReplayOptions run;
    run.data_dir = dir_;
    ReplayResult result = play_game_replay("fixture game", found.replay, run);
    EXPECT_TRUE(result.passed) << result.failure;
    EXPECT_EQ(result.intros, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
