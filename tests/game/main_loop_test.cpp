#include "game/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override { reset_world(); }
    void TearDown() override { reset_world(); }
};

std::vector<std::string> call_names() {
    std::vector<std::string> names;
    for (const fake::Call& c : fake::calls()) names.push_back(c.name);
    return names;
}

long long sleep_total() {
    long long total = 0;
    for (const fake::Call& c : fake::calls_named("Sleep")) total += c.args[0];
    return total;
}

TEST_F(MainLoopTest, PacingSleepsForTheRestOfSixteenMilliseconds) {
    struct Case {
        const char* name;
        uint32_t stamp, clock;
        long long sleep;
    };
    const Case cases[] = {
        {"5 ms since the stamp", 100, 105, 11},
        {"exactly 16", 100, 116, 0},
        {"more than 16", 100, 300, 0},
        {"nothing since the stamp", 100, 100, 16},
        {"the clock wrapped", 4294967290u, 4, 6},
        {"a stamp more than half the clock's range back", 0, 2147483653u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool title : {false, true}) {
            reset_world();
            (title ? last_title_frame_time : last_frame_time) = c.stamp;
            fake::set_clock(c.clock);
            title ? wait_title_frame() : wait_frame();
            EXPECT_EQ(sleep_total(), c.sleep);
            EXPECT_LE(fake::calls_named("Sleep").size(), 1u);
            EXPECT_EQ(title ? last_title_frame_time : last_frame_time, c.clock + c.sleep)
                << "the stamp is read after the sleep";
        }
    }
}

TEST_F(MainLoopTest, TheTwoStampsArePacedIndependently) {
    last_frame_time = 100;
    last_title_frame_time = 0;
    fake::set_clock(1000);
    wait_title_frame();
    EXPECT_EQ(last_frame_time, 100u);
    EXPECT_EQ(last_title_frame_time, 1000u);
}

TEST_F(MainLoopTest, AFailedStartEndsAtOnceWithMinusOne) {
    fake::set_start_fails(true);
    EXPECT_EQ(game_main(), -1);
    std::vector<std::string> names = call_names();
    EXPECT_EQ(names.back(), "StartLibrary");
    EXPECT_TRUE(fake::calls_named("EndLibrary").empty());
    EXPECT_TRUE(fake::calls_named("ProcessMessage").empty());
}

TEST_F(MainLoopTest, StartUpAsksAndPreparesTheScreenInOrder) {
    for (int answer : {MessageBoxAnswerYes, MessageBoxAnswerNo}) {
        SCOPED_TRACE(answer);
        reset_world();
        fake::set_message_box_answer(answer);
        fake::set_quit_on_process_call(1);
        EXPECT_EQ(game_main(), 0);
        std::vector<std::string> names = call_names();
        std::vector<std::string> expected = {"SetWindowCaption", "MessageBoxA"};
        if (answer == MessageBoxAnswerNo) expected.push_back("ChangeWindowMode");
        for (const char* n : {"SetScreenMode", "StartLibrary", "SetDrawTarget"}) expected.push_back(n);
        ASSERT_GE(names.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()),
                  expected);
        EXPECT_EQ(names.back(), "EndLibrary");

        const fake::Call caption = fake::calls_named("SetWindowCaption")[0];
        EXPECT_EQ(caption.path, "Tarnweald");
        const fake::Call box = fake::calls_named("MessageBoxA")[0];
        EXPECT_EQ(box.path, "フルスクリーンモードで起動しますか？|スクリーン設定");
        EXPECT_EQ(box.args[0], 0x24);
        EXPECT_EQ(fake::calls_named("SetScreenMode")[0].args,
                  (std::vector<long long>{640, 480, 32, 60}));
        EXPECT_EQ(fake::calls_named("SetDrawTarget")[0].args[0], -2);
        if (answer == MessageBoxAnswerNo) {
            EXPECT_EQ(fake::calls_named("ChangeWindowMode")[0].args[0], 1);
        }
    }
}

TEST_F(MainLoopTest, MusicFollowsTheArea) {
    EXPECT_STREQ(music_file_for_stage(1), "./Material/BGM/Area01.mp3");
    EXPECT_STREQ(music_file_for_stage(3), "./Material/BGM/Area01.mp3");
    EXPECT_STREQ(music_file_for_stage(4), "./Material/BGM/Area02.mp3");
    EXPECT_STREQ(music_file_for_stage(6), "./Material/BGM/Area02.mp3");
    for (int stage : {7, 9, 10, 0, -3}) {
        EXPECT_STREQ(music_file_for_stage(stage), "./Material/BGM/Area03.mp3") << stage;
    }
}

}  // namespace
