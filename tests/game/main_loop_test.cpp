/*
 * Runs the frame pacing, the music choice and the whole of game_main against a fake platform. The
 * fake supplies the clock, the pad words and the moment ProcessMessage reports a quit, and records
 * every call by name, so the tests judge the program by the order and number of its calls. A run
 * of game_main needs a planned end: a failed start, a quit on a given call, a hook that returns
 * true, or Exit chosen in the title. Stage and save files are written under relative paths after a
 * ScratchDir is created.
 */
#include "game/main_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// Sums the requested times, so a test can expect 0 whether Sleep is skipped or called with 0.
long long sleep_total() {
    long long total = 0;
    for (const fake::Call& c : fake::calls_named("Sleep")) total += c.args[0];
    return total;
}

// Elapsed time is an unsigned 32-bit difference, which survives a wrap: from 4294967290 to 4 is 10
// ms, leaving 6 to sleep. In the last case 2147483653 ms have passed; read as a signed number that
// would be negative and ask for a huge sleep instead of none.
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
            // Sleeping moves the fake clock on, so a stamp taken before the sleep would equal
            // c.clock alone and fail wherever the sleep is not 0.
            EXPECT_EQ(title ? last_title_frame_time : last_frame_time, c.clock + c.sleep)
                << "the stamp is read after the sleep";
        }
    }
}

// 1000 ms have passed for the title stamp, so it moves straight to the clock's value while the
// other keeps 100.
TEST_F(MainLoopTest, TheTwoStampsArePacedIndependently) {
    last_frame_time = 100;
    last_title_frame_time = 0;
    fake::set_clock(1000);
    wait_title_frame();
    EXPECT_EQ(last_frame_time, 100u);
    EXPECT_EQ(last_title_frame_time, 1000u);
}

// StartLibrary has to be the last call recorded: after a failed start neither the message loop nor
// EndLibrary may run.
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
        // Quitting at the first ProcessMessage ends the run right after the start-up calls that
        // are of interest here.
        fake::set_quit_on_process_call(1);
        EXPECT_EQ(game_main(), 0);
        std::vector<std::string> names = call_names();
        std::vector<std::string> expected = {"SetWindowCaption", "MessageBoxA"};
        if (answer == MessageBoxAnswerNo) expected.push_back("ChangeWindowMode");
        for (const char* n : {"SetScreenMode", "StartLibrary", "SetDrawTarget"}) expected.push_back(n);
        ASSERT_GE(names.size(), expected.size());
        // Only the beginning of the record is compared, because further calls follow the start-up.
        // Answering No adds ChangeWindowMode, which has to come before SetScreenMode and
        // StartLibrary.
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

// Stages 1 to 3 and 4 to 6 have a track each; any other number tried here, including 0 and a
// negative one, falls through to the third.
TEST_F(MainLoopTest, MusicFollowsTheArea) {
    EXPECT_STREQ(music_file_for_stage(1), "./Material/BGM/Area01.mp3");
    EXPECT_STREQ(music_file_for_stage(3), "./Material/BGM/Area01.mp3");
    EXPECT_STREQ(music_file_for_stage(4), "./Material/BGM/Area02.mp3");
    EXPECT_STREQ(music_file_for_stage(6), "./Material/BGM/Area02.mp3");
    for (int stage : {7, 9, 10, 0, -3}) {
        EXPECT_STREQ(music_file_for_stage(stage), "./Material/BGM/Area03.mp3") << stage;
    }
}


// A small stage: the player at cell (1, 1), the goal far away, nothing else; the map part is empty,
// so every cell keeps 0 (free floor).
constexpr char SmallStage[] = "1 1\n30 30\n0\n0\n0\n";

int count_named(const char* name) { return static_cast<int>(fake::calls_named(name).size()); }

TEST_F(MainLoopTest, AQuitAtAnyLoopHeadEndsAllThreeLoopsWithExitCodeZero) {
    // ProcessMessage calls in order: 1 program loop head, 2 first title frame (Start confirmed
    // there), 3 game loop head, 4 and on frame loop heads.
    struct Case {
        const char* name;
        int quit_on;
        int frames_presented;
        bool stage_loaded;
    };
    // A quit on call 6 lets the frame loop heads at calls 4 and 5 pass, so two frames are
    // presented. On call 4 the stage is already loaded but no frame has been shown.
    const Case cases[] = {
        {"program loop head", 1, 0, false},
        {"title frame", 2, 0, false},
        {"game loop head", 3, 0, false},
        {"first frame loop head", 4, 0, true},
        {"during play, after two frames", 6, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        ScratchDir dir;
        write_file("Material/Data/Stage01.txt", SmallStage);
        fake::script_input({0, PadButton1});
        fake::set_quit_on_process_call(c.quit_on);
        EXPECT_EQ(game_main(), 0);
        EXPECT_EQ(fake::calls().back().name, "EndLibrary");
        EXPECT_EQ(count_named("PresentBackScreen"), c.frames_presented);
        // The player's picture has a handle only once a stage load has fetched it, so -1 means
        // that the load was never reached.
        EXPECT_EQ(fake::image_handle("./Material/Graphic/Player.bmp#0") != -1, c.stage_loaded);
        // Each outer loop head sees the quit in turn; nothing is called after the quit but those.
        int heads_after_quit = fake::process_calls() - c.quit_on;
        // The deepest quit, in the frame loop, is seen by the game loop head and the program loop
        // head, which makes two more calls at most.
        EXPECT_LE(heads_after_quit, 2);
        EXPECT_FALSE(std::filesystem::exists("Material/Data/Save.txt")) << "nothing is saved";
    }
}

TEST_F(MainLoopTest, ExitInTheTitleEndsWithoutEnteringTheGameLoop) {
    ScratchDir dir;
    write_file("Material/Data/Stage01.txt", SmallStage);
    // Hold down for 22 frames: the cursor reaches Exit; then confirm.
    std::vector<int> words = {0};
    for (int i = 0; i < 22; ++i) words.push_back(PadDown);
    words.push_back(PadButton1);
    fake::script_input(words);
    EXPECT_EQ(game_main(), 0);
    EXPECT_EQ(game_running, 0);
    EXPECT_EQ(fake::image_handle("./Material/Graphic/Player.bmp#0"), -1);
    // The 22 frames of holding down and the confirming frame add up to 23; a frame of play would
    // raise the number.
    EXPECT_EQ(count_named("ClearScreen"), 23) << "title frames only";
}

TEST_F(MainLoopTest, TheGameLoopStartsTheAreasMusicOnlyWhenNonePlays) {
    ScratchDir dir;
    for (const char* name : {"Stage07.txt", "Stage08.txt"}) {
        write_file(std::string("Material/Data/") + name, SmallStage);
    }
    // The saved 7 is the stage that Continue enters, which puts the game in the third area, while
    // the title plays the first area's track.
    write_file("Material/Data/Save.txt", "7");
    // Continue (down for 11 frames, confirm), then retry on the stage's first frame.
    std::vector<int> words = {0};
    for (int i = 0; i < 11; ++i) words.push_back(PadDown);
    words.push_back(PadButton1);
    words.push_back(0);           // stage 7, frame 1: release
    words.push_back(PadButton1);  // frame 2: retry
    fake::script_input(words);
    int loads_seen = 0;
    // Despite its name, loads_seen counts runs of this hook, not loads: it rises on each one that
    // finds the scene at Intro after a frame has been presented, and the fourth ends the program.
    fake::set_process_hook([&] {
        // Quit once the retry's load has run its first frame.
        if (!fake::calls_named("PresentBackScreen").empty() && scene == Scene::Intro) {
            ++loads_seen;
        }
        return loads_seen >= 4;
    });
    EXPECT_EQ(game_main(), 0);
    std::vector<std::string> music;
    for (const fake::Call& c : fake::calls()) {
        if (c.name == "PlayMusicFile" || c.name == "StopBackgroundMusic") {
            music.push_back(c.name + " " + c.path);
        }
    }
    const std::vector<std::string> expected = {
        "StopBackgroundMusic ",  // the title at program start (stage 10)
        "PlayMusicFile ./Material/BGM/Area01.mp3",
        "StopBackgroundMusic ",  // Continue into area 3
        "PlayMusicFile ./Material/BGM/Area03.mp3",
    };
    // One stop and one start per change of track. A retry that restarted the music would add
    // entries after the last one.
    EXPECT_EQ(music, expected) << "the retry keeps the music";
    EXPECT_EQ(stage_number, 7);
    EXPECT_EQ(retry_pending, 1);
}

TEST_F(MainLoopTest, AStageThatCannotBeLoadedGoesBackToTheTitleWithoutMusicOrFrames) {
    ScratchDir dir;  // no stage file at all
    fake::script_input({0, PadButton1});
    int titles = 0;
    // DeleteAllGraphs marks an entry into the title. Quitting at the second one lets the failed
    // load and the return to the title finish first, and keeps the program from going round again.
    fake::set_process_hook([&] {
        titles = count_named("DeleteAllGraphs");
        return titles >= 2;  // the title has been entered a second time
    });
    EXPECT_EQ(game_main(), 0);
    EXPECT_EQ(count_named("PresentBackScreen"), 0);
    EXPECT_EQ(fake::music_playing(), "./Material/BGM/Area01.mp3") << "only the title's track";
    ASSERT_FALSE(fake::log_lines().empty());
    EXPECT_NE(fake::log_lines().back().find("Stage01.txt"), std::string::npos);
}

}  // namespace
