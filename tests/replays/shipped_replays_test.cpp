// The replays that ship with the game: each stage's replay plays its stage from the first frame
// of play to the confirmed clear picture and the next stage's load, and the game replay plays
// from the title through the nine stages back to the title. A failure names the replay, the
// frame and where the player stood.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/records.h"
#include "tools/replay/replay_run.h"

namespace {

const std::string replay_dir = std::string(SOURCE_DIR) + "/tests/replays/";
const std::string data_dir = std::string(SOURCE_DIR) + "/Material/Data";

std::string stage_replay_name(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "Stage%02d.replay", stage);
    return name;
}

Replay read_shipped(const std::string& name) {
    Replay replay;
    std::string error;
    EXPECT_TRUE(read_replay(replay_dir + name, &replay, &error)) << name << ": " << error;
    return replay;
}

class ShippedStageReplay : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStageReplay, ClearsItsStageWithNoGameOverAndNoRetry) {
    int stage = GetParam();
    std::string name = stage_replay_name(stage);
    Replay replay = read_shipped(name);
    ReplayOptions options;
    options.data_dir = data_dir;
    bool rode_up = false;
    options.after_frame = [&](int) { rode_up = rode_up || player.slide == SlideState::Up; };
    ReplayResult result = play_stage_replay(name, replay, stage, options);
    ASSERT_TRUE(result.passed) << result.failure;
    EXPECT_EQ(result.frames, static_cast<int>(replay.words.size()));
    // The next stage was loaded (the title after the last): one intro, this stage's.
    EXPECT_EQ(result.intros, std::vector<int>{stage});
    std::printf("%s: %d frames, seed %llu\n", name.c_str(), result.frames,
                static_cast<unsigned long long>(replay.seed));
    // Stage 2's way up from its start room is a current of up arrows, ridden.
    if (stage == 2) {
        EXPECT_TRUE(rode_up) << "the replay never slid up";
    }
}

INSTANTIATE_TEST_SUITE_P(EachStage, ShippedStageReplay, ::testing::Range(1, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return stage_replay_name(info.param).substr(0, 7);
                         });

TEST(ShippedGameReplay, GoesFromTheTitleThroughTheNineStagesBackToTheTitle) {
    Replay replay = read_shipped("game.replay");
    ReplayOptions options;
    options.data_dir = data_dir;
    ReplayResult result = play_game_replay("game.replay", replay, options);
    ASSERT_TRUE(result.passed) << result.failure;
    EXPECT_EQ(result.intros, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(result.frames, static_cast<int>(replay.words.size()));
    std::printf("game.replay: %d frames, seed %llu\n", result.frames,
                static_cast<unsigned long long>(replay.seed));
}

}  // namespace
