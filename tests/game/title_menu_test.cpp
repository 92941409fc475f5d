/*
 * Checks run_title_menu from outside: one scripted pad word per frame goes in, and the game's
 * globals, the recorded platform calls and the cursor seen at each present come out. Tests that
 * loop over cases call restart before each one, because globals, recorded calls and shown_cursor
 * would otherwise carry over. After restart a test sets what earlier play would have left, such as
 * stage_number, and then calls run. Frames are counted from 1, and many expectations rest on the
 * order inside a frame: message check, clear and draw, input, then present.
 */
#include "game/title_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/assets.h"
#include "game/main_loop.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

const std::string Graphic = "./Material/Graphic/";
const std::string TitleMusic = "./Material/BGM/Area01.mp3";

class TitleMenuTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { reset_world(); }

    // The world as at program start, after init_game, with nothing recorded yet.
    void restart() {
        reset_world();
        init_game();
        // Clearing after init_game keeps the start-up calls out of the record, so the first
        // recorded call is the title's own.
        fake::clear_calls();
        // run only appends, so without this the frames of one case would be added to those of the
        // next.
        shown_cursor.clear();
    }

    // Runs the title with `entry` held on entry and one input word per frame; the window closes
    // after the last word unless an entry is confirmed first.
    void run(int entry, const std::vector<int>& frames) {
        // The entry word comes first because the title reads the pad once before it loads its
        // pictures; frames[0] is thus the word of frame 1.
        std::vector<int> words = {entry};
        words.insert(words.end(), frames.begin(), frames.end());
        fake::script_input(words);
        // With n frames, the first n message checks let a frame run and check n + 1 closes the
        // window. An empty list closes it on the first check, so nothing is drawn.
        fake::set_quit_on_process_call(static_cast<int>(frames.size()) + 1);
        // The hook reads menu_cursor at present time, after the frame's input was handled. A move
        // on frame 11 is therefore already in shown_cursor[10], although the picture of frame 11
        // still shows the old cursor.
        fake::set_present_hook([this] { shown_cursor.push_back(menu_cursor); });
        run_title_menu();
    }

    // Counts the recorded plays whose first argument, the handle, equals `sound`; each comparison
    // adds 1 or 0.
    int plays_of(int sound) const {
        int n = 0;
        for (const fake::Call& c : fake::calls_named("PlaySoundHandle")) n += c.args[0] == sound;
        return n;
    }

    std::vector<int8_t> shown_cursor;  // the cursor on each presented frame
    // As a member it is built before SetUp and destroyed after TearDown, so it is there for the
    // whole test, the resets at both ends included.
    ScratchDir dir;
};

// The parentheses matter: they give `frames` copies of `word`, where braces would give a list of
// two elements. Zero frames give an empty script.
std::vector<int> repeat(int word, int frames) { return std::vector<int>(frames, word); }

// Joins two scripts. The left side is taken by value, so named scripts stay unchanged and several
// pieces can be chained.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A held direction adds one to its repeat counter per frame; the eleventh frame moves the cursor
// and sets the counter back to 0. So 45 frames of up move on 11, 22, 33 and 44 and leave up_repeat
// at 1, while 33 frames of down end right on a move and leave 0. A release, or the opposite
// direction pressed as well, also sets the count back, so ten frames on either side of it make no
// move and leave 10.
TEST_F(TitleMenuTest, HeldDirectionMovesTheCursorEveryEleventhFrameAndWraps) {
    struct Case {
        const char* name;
        std::vector<int> frames;
        std::vector<std::pair<int, int8_t>> moves;  // (frame, entry it moved to)
        int8_t up_after, down_after;
    };
    const Case cases[] = {
        {"up from Start",
         repeat(PadUp, 45),
         {{11, MenuEntry::Exit}, {22, MenuEntry::Continue}, {33, MenuEntry::Start},
          {44, MenuEntry::Exit}},
         1, 0},
        {"down from Start",
         repeat(PadDown, 33),
         {{11, MenuEntry::Continue}, {22, MenuEntry::Exit}, {33, MenuEntry::Start}},
         0, 0},
        {"up with left, right and the other buttons",
         repeat(PadUp | PadLeft | PadRight | PadButton2 | PadButton3, 22),
         {{11, MenuEntry::Exit}, {22, MenuEntry::Continue}},
         0, 0},
        {"up and down together", repeat(PadUp | PadDown, 30), {}, 0, 0},
        {"ten frames, a release, ten frames",
         repeat(PadDown, 10) + repeat(0, 1) + repeat(PadDown, 10), {}, 0, 10},
        {"ten frames, the opposite once, ten frames",
         repeat(PadUp, 10) + repeat(PadUp | PadDown, 1) + repeat(PadUp, 10), {}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        stage_number = 1;
        run(0, c.frames);

        std::vector<std::pair<int, int8_t>> moves;
        // Beginning with Start makes a wrong cursor on the very first frame show up as a move on
        // frame 1.
        int8_t before = MenuEntry::Start;
        // shown_cursor counts from 0 and the case table from 1, hence k + 1. Comparing with the
        // frame before records a move once, however long the cursor then stays.
        for (size_t k = 0; k < shown_cursor.size(); ++k) {
            if (shown_cursor[k] != before) moves.emplace_back(static_cast<int>(k) + 1, shown_cursor[k]);
            before = shown_cursor[k];
        }
        EXPECT_EQ(shown_cursor.size(), c.frames.size());
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(plays_of(cursor_sound), static_cast<int>(c.moves.size()));
        EXPECT_EQ(in_game, 0) << "closing the window confirms nothing";
        EXPECT_EQ(game_running, 1);
        EXPECT_EQ(up_repeat, c.up_after);
        EXPECT_EQ(down_repeat, c.down_after);
    }
}

// Eleven frames of down and one without input give two neighbouring frames to compare: one drawn
// with the cursor on Start, the next with it on Continue.
TEST_F(TitleMenuTest, EntryLoadsTheTitlePicturesAndEachFrameDrawsThem) {
    stage_number = 2;
    run(0, repeat(PadDown, 11) + repeat(0, 1));

    std::vector<fake::Call> calls = fake::calls();
    ASSERT_GE(calls.size(), 6u);
    // The order is part of the check: the pad is read before any loading, and the old images are
    // deleted before the new ones are loaded, since deleting later would take the title's own
    // pictures too.
    EXPECT_EQ(calls[0].name, "GetPadInputBits");
    EXPECT_EQ(calls[0].args[0], InputKeyAndPad1);
    EXPECT_EQ(calls[1].name, "DeleteAllGraphs");
    EXPECT_EQ(calls[2].path, Graphic + "CG09.bmp");
    EXPECT_EQ(calls[3].name, "LoadDividedGraphFile");
    EXPECT_EQ(calls[3].path, Graphic + "TitleMenu.bmp");
    EXPECT_EQ(calls[3].args, (std::vector<long long>{6, 1, 6, 162, 28, 0}));
    EXPECT_EQ(calls[4].path, Graphic + "KEP.bmp");
    EXPECT_EQ(calls[5].path, Graphic + "SUL.bmp");
    EXPECT_EQ(calls[6].name, "ProcessMessage");

    // Each frame: the picture, the three entries, the logos; a move shows from the next frame.
    auto cell = [](int i) { return Graphic + "TitleMenu.bmp#" + std::to_string(i); };
    // Entry i has cells 2i and 2i + 1, and the odd one is drawn while the cursor is on it: Start
    // selected gives 1, 2, 4 and Continue selected gives 0, 3, 4.
    const std::vector<std::vector<std::string>> expected_entries = {
        {cell(1), cell(2), cell(4)},  // frame 11, on which the cursor moves
        {cell(0), cell(3), cell(4)},  // frame 12
    };
    std::vector<std::vector<fake::Call>> frames;
    for (const fake::Call& c : calls) {
        // Each ClearScreen opens a new frame, and the draws that follow are collected in it.
        if (c.name == "ClearScreen") frames.emplace_back();
        if (!frames.empty() && c.name == "DrawGraphAt") frames.back().push_back(c);
    }
    ASSERT_EQ(frames.size(), 12u);
    for (size_t f = 0; f < 2; ++f) {
        SCOPED_TRACE(f + 11);
        // The list counts from 0, so frames[10] is frame 11, on which the cursor moves.
        const std::vector<fake::Call>& draws = frames[10 + f];
        ASSERT_EQ(draws.size(), 6u);
        EXPECT_EQ(fake::image_name(static_cast<int>(draws[0].args[2])), Graphic + "CG09.bmp");
        // The handle is compared with itself because its number does not matter and its picture
        // was checked just above; this line pins the position and the last argument.
        EXPECT_EQ(draws[0].args, (std::vector<long long>{0, 0, draws[0].args[2], 0}));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(fake::image_name(static_cast<int>(draws[1 + i].args[2])),
                      expected_entries[f][i]);
            EXPECT_EQ(draws[1 + i].args[0], 239);
            // The entries stand 32 apart, at y 340, 372 and 404.
            EXPECT_EQ(draws[1 + i].args[1], 340 + 32 * i);
            EXPECT_EQ(draws[1 + i].args[3], 1);
        }
        EXPECT_EQ(fake::image_name(static_cast<int>(draws[4].args[2])), Graphic + "KEP.bmp");
        EXPECT_EQ(draws[4].args, (std::vector<long long>{110, 300, draws[4].args[2], 0}));
        EXPECT_EQ(fake::image_name(static_cast<int>(draws[5].args[2])), Graphic + "SUL.bmp");
        EXPECT_EQ(draws[5].args, (std::vector<long long>{430, 300, draws[5].args[2], 0}));
    }
    EXPECT_EQ(fake::calls_named("PresentBackScreen").size(), 12u);
}

// A press confirms on the frame that takes the hold counter from 0 to 1, and a release brings the
// counter back to 0. With the button held on entry, frames 1 to 5 do nothing, frame 6 releases it
// and frame 7 confirms.
TEST_F(TitleMenuTest, ConfirmNeedsAPressThatFollowsARelease) {
    struct Case {
        const char* name;
        int entry;
        int8_t hold_from_play;
        std::vector<int> frames;
        size_t confirming_frame;  // 0: none
    };
    const Case cases[] = {
        {"held on entry", PadButton1, 0, repeat(PadButton1, 5) + repeat(0, 1) + repeat(PadButton1, 1), 7},
        {"held on entry, never released", PadButton1, 0, repeat(PadButton1, 30), 0},
        {"counter left by play, released on the title", 0, 1,
         repeat(PadButton1, 2) + repeat(0, 1) + repeat(PadButton1, 1), 4},
        {"a fresh press", 0, 0, repeat(0, 3) + repeat(PadButton1, 1), 4},
        {"pressed on the first frame", 0, 0, repeat(PadButton1, 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        stage_number = 1;
        // This has to follow restart, which puts the world back to program start. A 1 here blocks
        // the press on frame 1 even though the entry word is 0.
        confirm_hold = c.hold_from_play;
        run(c.entry, c.frames);
        size_t presented = fake::calls_named("PresentBackScreen").size();
        if (c.confirming_frame == 0) {
            EXPECT_EQ(in_game, 0);
            EXPECT_EQ(presented, c.frames.size());
            continue;
        }
        EXPECT_EQ(in_game, 1);
        EXPECT_EQ(stage_number, 1);
        EXPECT_EQ(confirm_hold, 1);
        EXPECT_EQ(plays_of(start_sound), 1);
        // Input is handled between drawing and presenting, so a confirm on frame 7 leaves 6
        // presented frames, and one on frame 1 leaves none.
        EXPECT_EQ(presented, c.confirming_frame - 1) << "the confirming frame is not presented";
        EXPECT_EQ(fake::calls().back().name, "PlaySoundHandle") << "nor paced";
    }
}

// Up reaches its eleventh frame together with the first press of the button. The move is handled
// first, so the confirm acts on Exit and not on Start: the game ends, and the cursor and button
// sounds play once each.
TEST_F(TitleMenuTest, AMoveAndAConfirmOnOneFrameCarryOutTheNewEntry) {
    stage_number = 1;
    run(0, repeat(PadUp, 10) + repeat(PadUp | PadButton1, 1));
    EXPECT_EQ(menu_cursor, MenuEntry::Exit);
    EXPECT_EQ(game_running, 0);
    EXPECT_EQ(in_game, 0);
    EXPECT_EQ(plays_of(cursor_sound), 1);
    EXPECT_EQ(plays_of(button_sound), 1);
    EXPECT_EQ(plays_of(start_sound), 0);
    EXPECT_EQ(fake::calls_named("PresentBackScreen").size(), 10u);
}

// On entry stage_number still tells where the player came from. Up to 3 the title leaves the music
// alone; above 3 it stops it and starts its own.
TEST_F(TitleMenuTest, EnteringAboveStageThreeRestartsTheTitleMusic) {
    struct Case {
        const char* name;
        int stage;
        bool restarts;
    };
    const Case cases[] = {
        {"program start", 10, true},
        {"after stage 2", 2, false},
        {"after stage 3", 3, false},
        {"after stage 4", 4, true},
        {"after stage 9", 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Stages that restart nothing need the title music on already, or the last check could not
        // hold. Clearing the calls afterwards takes this play out of the record but leaves the
        // music on.
        if (c.stage <= 3) PlayMusicFile(TitleMusic.c_str(), PlayTypeLoop);
        fake::clear_calls();
        stage_number = static_cast<int8_t>(c.stage);
        // No frames are needed, because the music is dealt with on entry, before the first frame.
        run(0, {});
        std::vector<std::string> music;
        for (const fake::Call& call : fake::calls()) {
            if (call.name == "StopBackgroundMusic") music.push_back("stop");
            if (call.name == "PlayMusicFile") {
                // File and first argument go into one string, so a single comparison covers the
                // order of the calls and what was played.
                music.push_back(call.path + " " + std::to_string(call.args[0]));
            }
        }
        std::vector<std::string> expected;
        if (c.restarts) expected = {"stop", TitleMusic + " 3"};
        EXPECT_EQ(music, expected);
        EXPECT_EQ(fake::music_playing(), TitleMusic);
    }
}

TEST_F(TitleMenuTest, EntriesCarryOutTheirEffects) {
    struct Case {
        const char* name;
        const char* saved;  // nullptr: no save file
        std::vector<int> frames;
        int8_t stage, in_game, game_running, force_reload;
        bool music_stopped;
    };
    // Eleven frames reach Continue, one releases and one confirms. to_exit goes up instead, which
    // wraps from Start to Exit in a single move, and confirms on the very next frame.
    const std::vector<int> to_continue = repeat(PadDown, 11) + repeat(0, 1) + repeat(PadButton1, 1);
    const std::vector<int> to_exit = repeat(PadUp, 11) + repeat(PadButton1, 1);
    const Case cases[] = {
        {"Start after quitting in stage 2", nullptr, repeat(PadButton1, 1), 1, 1, 1, 0, false},
        {"Continue with a saved 2", "2", to_continue, 2, 1, 1, 1, false},
        {"Continue with a saved 5", "5", to_continue, 5, 1, 1, 1, true},
        {"Continue with 7 and a line end", "7\r\n", to_continue, 7, 1, 1, 1, true},
        {"Exit", nullptr, to_exit, 2, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        std::filesystem::remove("Material/Data/Save.txt");
        if (c.saved != nullptr) write_file("Material/Data/Save.txt", c.saved);
        // Stage 2 tells a stage set by Start, which is 1, from one left alone, as Exit leaves it.
        // It also restarts no music on entry, so a stop counted below comes from the confirmed
        // entry.
        stage_number = 2;
        PlayMusicFile(TitleMusic.c_str(), PlayTypeLoop);
        fake::clear_calls();
        run(0, c.frames);
        EXPECT_EQ(stage_number, c.stage);
        EXPECT_EQ(in_game, c.in_game);
        EXPECT_EQ(game_running, c.game_running);
        EXPECT_EQ(force_image_reload, c.force_reload);
        EXPECT_EQ(fake::calls_named("StopBackgroundMusic").size(), c.music_stopped ? 1u : 0u);
        EXPECT_EQ(fake::music_playing(), c.music_stopped ? "" : TitleMusic);
        // The two flags are 0 or 1 and double as expected counts: entering play gives one start
        // sound, and Exit gives one button sound.
        EXPECT_EQ(plays_of(start_sound), c.in_game);
        EXPECT_EQ(plays_of(button_sound), 1 - c.game_running);
        EXPECT_TRUE(fake::log_lines().empty());
        EXPECT_EQ(read_file("Material/Data/Save.txt"), c.saved ? c.saved : "")
            << "the title never writes the save file";
    }
}

// A save file that names no stage: Continue starts stage 1 as Start does, music included.
TEST_F(TitleMenuTest, ContinueWithoutAUsableSaveFileStartsStageOne) {
    struct Case {
        const char* saved;  // nullptr: no file; "/": a folder in its place
        const char* log;
    };
    // 261 would become 5 if it were narrowed to int8_t before the range check, and 99999999999
    // does not fit in 32 bits. Both must be judged before narrowing, and the log repeats the
    // number as it stands in the file.
    const Case cases[] = {
        {nullptr, "Save.txt cannot be opened: continuing at stage 1"},
        {"/", "Save.txt cannot be read: continuing at stage 1"},
        {"", "Save.txt holds no number: continuing at stage 1"},
        {" \r\n", "Save.txt holds no number: continuing at stage 1"},
        {"abc", "Save.txt holds no number: continuing at stage 1"},
        {"+", "Save.txt holds no number: continuing at stage 1"},
        {"0", "Save.txt holds 0, which is no stage 1 to 9: continuing at stage 1"},
        {"10", "Save.txt holds 10, which is no stage 1 to 9: continuing at stage 1"},
        {"-3", "Save.txt holds -3, which is no stage 1 to 9: continuing at stage 1"},
        {"261", "Save.txt holds 261, which is no stage 1 to 9: continuing at stage 1"},
        {"99999999999",
         "Save.txt holds 99999999999, which is no stage 1 to 9: continuing at stage 1"},
    };
    const std::string path = "Material/Data/Save.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        restart();
        // remove_all clears a file as well as the folder that the "/" case leaves behind for the
        // next one.
        std::filesystem::remove_all(path);
        if (c.saved != nullptr && std::string(c.saved) == "/") {
            std::filesystem::create_directories(path);
        } else if (c.saved != nullptr) {
            write_file(path, c.saved);
        }
        stage_number = 2;
        PlayMusicFile(TitleMusic.c_str(), PlayTypeLoop);
        fake::clear_calls();
        // Frame 11 moves to Continue and frame 12 confirms it; no release is needed in between, as
        // the button was up until then.
        run(0, repeat(PadDown, 11) + repeat(PadButton1, 1));
        // Comparing the whole list demands exactly one log line.
        EXPECT_EQ(fake::log_lines(), std::vector<std::string>{c.log});
        EXPECT_EQ(stage_number, 1);
        EXPECT_EQ(in_game, 1);
        EXPECT_EQ(plays_of(start_sound), 1);
        EXPECT_TRUE(fake::calls_named("StopBackgroundMusic").empty());
        EXPECT_EQ(fake::music_playing(), TitleMusic);
    }
}

// With 0 frames the first message check ends the title before anything is cleared; with 3 it runs
// three frames without input.
TEST_F(TitleMenuTest, ClosingTheWindowChangesNothing) {
    for (int frames : {0, 3}) {
        SCOPED_TRACE(frames);
        restart();
        stage_number = 4;
        confirm_hold = 0;
        run(0, repeat(0, frames));
        EXPECT_EQ(in_game, 0);
        EXPECT_EQ(game_running, 1);
        EXPECT_EQ(stage_number, 4);
        EXPECT_EQ(force_image_reload, 0);
        EXPECT_EQ(fake::calls_named("ClearScreen").size(), static_cast<size_t>(frames));
        // Only sound effects are ruled out: entering from stage 4 does restart the music, through
        // a different call.
        EXPECT_TRUE(fake::calls_named("PlaySoundHandle").empty());
    }
}

}  // namespace
