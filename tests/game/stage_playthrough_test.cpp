// A whole stage on the fake platform: from the intro, past an item and a hidden warp, to the goal,
// the clear picture and the load of the next stage, driven by a script of input words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/assets.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/records.h"
#include "game/scenes.h"
#include "game/stage_loader.h"
#include "game/title_menu.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

// Stage 3, the last of area 1: start (1, 1); an item at (3, 1) and a hidden warp at (6, 1) on the
// way right; the warp leads to (6, 10), two cells above the goal at (6, 12). Nine breakable
// blocks in the bottom row make the nine actors that open the warp from the first frame.
std::string map_part(bool blocks) {
    std::string text;
    for (int row = 0; row < 40; ++row) text += std::string(40, '0') + "\n";
    for (int row = 0; row < 40; ++row) {
        std::string line = "1" + std::string(38, '0') + "1";
        if (row == 0 || row == 39) line = std::string(40, '1');
        if (row == 38 && blocks) line.replace(1, 9, std::string(9, '2'));
        text += line + "\n";
    }
    return text;
}

std::string stage_three() {
    std::string text = "1 1\n6 12\n9\n";
    for (int column = 1; column <= 9; ++column) {
        text += "9 " + std::to_string(column) + " 38 0 0 0 6\n";
    }
    text += "1\n1 6 1 6 10\n1\n3 3 1\n";
    return text + map_part(true);
}

std::string stage_four() { return "2 2\n5 5\n0\n0\n0\n" + map_part(false); }

// The last stage, started on its goal: the clear picture begins on the first frame.
std::string stage_nine() { return "6 12\n6 12\n0\n0\n0\n" + map_part(false); }

size_t music_starts(const std::string& path) {
    size_t n = 0;
    for (const fake::Call& c : fake::calls_named("PlayMusicFile")) n += c.path == path;
    return n;
}

struct Snapshot {
    int8_t scene;
    double x, y;
    int8_t item;
    int8_t stage;
    int32_t picture_x;
};

// The calls of each presented frame, and the state it ended in.
struct Recording {
    std::vector<std::vector<fake::Call>> frame_calls;
    std::vector<Snapshot> frames;
    size_t consumed = 0;

    void end_frame() {
        const std::vector<fake::Call>& all = fake::calls();
        frame_calls.emplace_back(all.begin() + consumed, all.end());
        consumed = all.size();
        frames.push_back({scene, player.x, player.y, player.item, stage_number, clear_picture_x});
    }
    // Frame numbers from 1.
    const Snapshot& at(int frame) const { return frames.at(frame - 1); }
    std::vector<long long> draws_of(int frame, int handle) const {
        std::vector<long long> xs;
        for (const fake::Call& c : frame_calls.at(frame - 1)) {
            if (c.name == "DrawGraphAt" && c.args[2] == handle) xs.push_back(c.args[0]);
        }
        return xs;
    }
    std::vector<int> frames_playing(int sound) const {
        std::vector<int> out;
        for (size_t f = 0; f < frame_calls.size(); ++f) {
            for (const fake::Call& c : frame_calls[f]) {
                if (c.name == "PlaySoundHandle" && c.args[0] == sound) out.push_back(int(f) + 1);
            }
        }
        return out;
    }
    std::vector<int> frames_drawing(int handle) const {
        std::vector<int> out;
        for (size_t f = 0; f < frame_calls.size(); ++f) {
            if (!draws_of(int(f) + 1, handle).empty()) out.push_back(int(f) + 1);
        }
        return out;
    }
};

// One word per input read: the player reads once a frame, and the clear picture once more.
std::vector<int> input_script() {
    std::vector<int> words;
    auto hold = [&](int word, int reads) { words.insert(words.end(), reads, word); };
    hold(0, 100);              // frames 1-100: stand through the intro
    hold(PadRight, 36);        // 101-136: walk right, over the item, up to the warp's reach
    hold(0, 1);                // 137: the warp moves the player
    hold(PadDown, 16);         // 138-153: down onto the goal, on the last of them
    hold(PadButton1, 1);       // 153: the picture's own read
    hold(PadButton1, 2 * 80);  // 154-233: both reads, held all through the slide
    return words;
}

// The head of a pass of the game loop: the load, then the area's music if none plays.
void start_attempt() {
    load_stage();
    if (in_game && IsMusicPlaying() == 0) {
        PlayMusicFile(music_file_for_stage(stage_number), PlayTypeLoop);
    }
}

// The frame loop, bounded so that a stage that never ends fails instead of hanging.
void run_frames(const Recording& recording, size_t frame_limit) {
    while (scene != Scene::Ended && recording.frames.size() < frame_limit) run_frame();
}

class StagePlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override { reset_world(); }
    void TearDown() override { reset_world(); }
};

TEST_F(StagePlaythroughTest, FromTheIntroThroughItemWarpAndGoalToTheNextAreasFirstStage) {
    ScratchDir dir;
    write_file("Material/Data/Stage03.txt", stage_three());
    write_file("Material/Data/Stage04.txt", stage_four());

    init_game();
    // As the title's Continue leaves it with a saved 3: area 1's track already plays.
    PlayMusicFile("./Material/BGM/Area01.mp3", PlayTypeLoop);
    in_game = 1;
    stage_number = 3;
    force_image_reload = 1;

    Recording rec;
    fake::set_present_hook([&rec] { rec.end_frame(); });
    fake::script_input(input_script());

    start_attempt();
    run_frames(rec, 400);
    ASSERT_EQ(enemy_count, 9);
    ASSERT_EQ(rec.frames.size(), 233u) << "the confirm ends the attempt on the picture's 81st";
    EXPECT_TRUE(fake::log_lines().empty());

    // The intro banner with the digit 3 on frames 1 to 100; play from the 100th.
    const int banner = stage_image;
    const int digit = stage_digit_images[2];
    EXPECT_EQ(fake::image_name(digit), "./Material/Graphic/STAGE_NUM.bmp#2");
    for (int f = 1; f <= 99; ++f) ASSERT_EQ(rec.at(f).scene, Scene::Intro) << f;
    EXPECT_EQ(rec.at(100).scene, Scene::Play);
    std::vector<int> banner_shown = rec.frames_drawing(banner);
    ASSERT_EQ(banner_shown.size(), 100u);
    EXPECT_EQ(banner_shown.back(), 100);
    EXPECT_EQ(rec.frames_drawing(digit), rec.frames_drawing(banner));
    EXPECT_EQ(rec.draws_of(1, digit), (std::vector<long long>{370}));

    // The hidden warp opens on frame 1 with nine actors and is drawn from frame 2.
    std::vector<int> warp_drawn = rec.frames_drawing(warp_images[2]);
    ASSERT_FALSE(warp_drawn.empty());
    EXPECT_EQ(warp_drawn.front(), 2);
    EXPECT_EQ(rec.draws_of(2, warp_images[2]), (std::vector<long long>{500}));

    // The item at (120, 40) is taken when the player's corner reaches x = 100.
    EXPECT_EQ(rec.at(112).item, ItemKind::None);
    EXPECT_EQ(rec.at(113).item, 3);
    EXPECT_EQ(rec.frames_playing(pickup_sound), (std::vector<int>{113}));
    std::vector<int> icon_shown = rec.frames_drawing(item_icons[3]);
    ASSERT_FALSE(icon_shown.empty());
    EXPECT_EQ(icon_shown.front(), 113);
    EXPECT_EQ(item_count, 0);

    // The warp at (240, 40) takes the player at 20 pixels, to (240, 400).
    EXPECT_EQ(rec.at(136).x, 220);
    EXPECT_EQ(rec.at(136).y, 40);
    EXPECT_EQ(rec.at(137).x, 240);
    EXPECT_EQ(rec.at(137).y, 400);
    EXPECT_EQ(rec.frames_playing(warp_sound), (std::vector<int>{137}));

    // Sixteen steps down land exactly on the goal: the picture's first frame.
    EXPECT_EQ(rec.at(152).scene, Scene::Play);
    EXPECT_EQ(rec.at(153).scene, Scene::ClearPicture);
    EXPECT_EQ(rec.at(153).y, 480);
    const int picture = clear_pictures[2];
    EXPECT_EQ(fake::image_name(picture), "./Material/Graphic/CG03.bmp");
    for (int k = 1; k <= 81; ++k) {
        long long x = -640 + 8 * (k - 1);
        ASSERT_EQ(rec.draws_of(152 + k, picture), (std::vector<long long>{x})) << "frame " << k;
    }
    for (int f = 153; f <= 232; ++f) ASSERT_EQ(rec.at(f).scene, Scene::ClearPicture) << f;

    // The confirm: stage 4 next, area 1's music stopped, nothing saved.
    EXPECT_EQ(rec.at(233).scene, Scene::Ended);
    EXPECT_EQ(rec.at(233).stage, 4);
    EXPECT_EQ(rec.frames_playing(button_sound), (std::vector<int>{233}));
    EXPECT_EQ(retry_pending, 0);
    EXPECT_EQ(in_game, 1);
    EXPECT_TRUE(fake::music_playing().empty());
    EXPECT_TRUE(read_file("Material/Data/Save.txt").empty());

    // The next pass loads stage 4 with area 2's pictures and starts area 2's track.
    fake::clear_calls();
    start_attempt();
    EXPECT_EQ(fake::calls_named("DeleteAllGraphs").size(), 1u);
    EXPECT_EQ(fake::image_name(clear_pictures[0]), "./Material/Graphic/CG04.bmp");
    EXPECT_EQ(fake::image_name(chip_images[0]), "./Material/Graphic/Chip02.bmp#0");
    EXPECT_EQ(fake::music_playing(), "./Material/BGM/Area02.mp3");
    EXPECT_EQ(scene, Scene::Intro);
    EXPECT_EQ(stage_number, 4);
    EXPECT_EQ(player.x, 80);
    EXPECT_EQ(player.y, 80);
    EXPECT_EQ(player.item, ItemKind::None);
    EXPECT_EQ(intro_timer, 0);
    EXPECT_EQ(clear_picture_x, -640);
    EXPECT_EQ(enemy_count + warp_count + item_count, 0);
}

TEST_F(StagePlaythroughTest, AfterTheLastStageTheTitleOpensWithAreaOnesTrack) {
    ScratchDir dir;
    write_file("Material/Data/Stage09.txt", stage_nine());
    write_file("Material/Data/Save.txt", "9");
    const std::string area_one = "./Material/BGM/Area01.mp3";

    // Title: Down held for 11 frames selects Continue, then the button confirms it. In stage 9
    // the player's first read is empty and every read after it holds the button.
    std::vector<int> words = {0};
    words.insert(words.end(), 11, PadDown);
    words.push_back(PadButton1);
    words.push_back(0);
    fake::script_input(words);
    fake::set_input(PadButton1);

    int stage_nine_frames = 0;
    fake::set_present_hook([&] { stage_nine_frames += stage_number == 9 && in_game; });
    // Close the window once the title has opened again and restarted its track (or, should the
    // game never get there, after enough loop heads to fail instead of hanging).
    fake::set_process_hook([&] {
        return (stage_nine_frames > 0 && music_starts(area_one) >= 2) ||
               fake::process_calls() > 5000;
    });

    run_game();

    EXPECT_EQ(stage_nine_frames, 80) << "frame 81 confirms with the stage already advanced";
    EXPECT_EQ(stage_number, 10);
    EXPECT_EQ(in_game, 0);
    EXPECT_EQ(game_running, 1);
    EXPECT_EQ(fake::music_playing(), area_one);
    std::vector<std::string> music;
    for (const fake::Call& c : fake::calls()) {
        if (c.name == "PlayMusicFile" || c.name == "StopBackgroundMusic") {
            music.push_back(c.name + " " + c.path);
        }
    }
    const std::vector<std::string> expected = {
        "StopBackgroundMusic ",  // the first title
        "PlayMusicFile " + area_one,
        "StopBackgroundMusic ",  // Continue to a stage above 3
        "PlayMusicFile ./Material/BGM/Area03.mp3",
        "StopBackgroundMusic ",  // the confirm after the last stage
        "StopBackgroundMusic ",  // the title again
        "PlayMusicFile " + area_one,
    };
    EXPECT_EQ(music, expected);
    EXPECT_EQ(fake::image_name(title_background_image), "./Material/Graphic/CG09.bmp")
        << "the title's pictures are loaded again";
}

}  // namespace
