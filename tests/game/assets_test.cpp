/*
 * Checks what init_game() and load_stage_images() leave in the game's globals, and which loads
 * they ask of the recording platform. The first sets start values, seeds the random generator and
 * loads the sounds; the second replaces all pictures with the set for stage_number, which a test
 * must therefore set after init_game() and before the load. Handles are checked by asking the fake
 * which file and cell they show.
 */
#include "game/assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "game/lists.h"
#include "game/main_loop.h"
#include "game/random.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_world(); }
    void TearDown() override { reset_world(); }
};

std::vector<int> draws(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(draw_random());
    return out;
}

TEST_F(AssetsTest, InitGameGivesTheStartValues) {
    // A new second may begin while init_game() runs, so both ends are noted and each second from
    // one to the other is accepted as the seed. The draws must be taken before the loop below
    // seeds the generator anew.
    time_t before = std::time(nullptr);
    init_game();
    time_t after = std::time(nullptr);
    std::vector<int> seeded = draws(4);

    EXPECT_EQ(game_running, 1);
    EXPECT_EQ(in_game, 0);
    EXPECT_EQ(scene, 0);
    EXPECT_EQ(retry_pending, 0);
    EXPECT_EQ(force_image_reload, 0);
    EXPECT_EQ(stage_number, 10);
    EXPECT_EQ(enemy_head, nullptr);
    EXPECT_EQ(fireball_head, nullptr);
    EXPECT_EQ(explosion_head, nullptr);
    EXPECT_EQ(warp_head, nullptr);
    EXPECT_EQ(item_head, nullptr);
    EXPECT_EQ(enemy_count + item_count + fireball_count + explosion_count + warp_count, 0);

    // Seeded from the calendar time in seconds.
    std::vector<std::vector<int>> expected;
    for (time_t t = before; t <= after; ++t) {
        seed_random(static_cast<uint32_t>(t));
        expected.push_back(draws(4));
    }
    EXPECT_NE(std::find(expected.begin(), expected.end(), seeded), expected.end());
}

// Order alone would not show a handle stored in the wrong variable, so each row also names the
// variable, and its handle is traced back to the file. There is no row for voice 8 because it
// shares the handle of voice 7 without a load of its own.
TEST_F(AssetsTest, SoundsLoadOnceInTableOrderAndTheGateSharesTheDoorsVoice) {
    init_game();
    const std::vector<std::pair<std::string, const int*>> table = {
        {"./Material/CV/CV00.wav", &voice_by_type[0]},
        {"./Material/CV/CV01.wav", &voice_by_type[1]},
        {"./Material/CV/CV02.wav", &voice_by_type[2]},
        {"./Material/CV/CV03.wav", &voice_by_type[3]},
        {"./Material/CV/CV04.wav", &voice_by_type[4]},
        {"./Material/CV/CV05.wav", &voice_by_type[5]},
        {"./Material/CV/CV06.wav", &voice_by_type[6]},
        {"./Material/CV/CV07.wav", &voice_by_type[7]},
        {"./Material/CV/CV09.wav", &voice_by_type[9]},
        {"./Material/CV/CV99.wav", &hit_voice},
        {"./Material/SE/Select.wav", &cursor_sound},
        {"./Material/SE/Push1.wav", &start_sound},
        {"./Material/SE/Push2.wav", &button_sound},
        {"./Material/SE/Get1.wav", &pickup_sound},
        {"./Material/SE/Get2.wav", &key_sound},
        {"./Material/SE/Atack1.wav", &defeat_sound},
        {"./Material/SE/Atack2.wav", &hurt_sound},
        {"./Material/SE/Fire.wav", &fire_sound},
        {"./Material/SE/Reflex.wav", &reflect_sound},
        {"./Material/SE/Explosion.wav", &explosion_sound},
        {"./Material/SE/Key.wav", &unlock_sound},
        {"./Material/SE/Break.wav", &break_sound},
        {"./Material/SE/Worp.wav", &warp_sound},
    };
    std::vector<fake::Call> loads = fake::calls_named("LoadSoundFile");
    ASSERT_EQ(loads.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].first);
        EXPECT_EQ(loads[i].path, table[i].first);
        EXPECT_EQ(loads[i].args, (std::vector<long long>{3, -1}));
        EXPECT_EQ(fake::sound_path(*table[i].second), table[i].first);
    }
    EXPECT_EQ(voice_by_type[8], voice_by_type[7]);
    EXPECT_TRUE(fake::calls_named("LoadGraphFile").empty()) << "pictures wait for the title";
}

// The failure of voice 7 reaches voice 8 too, as both hold one handle. All 23 loads are still
// asked for, so a failed one does not stop the rest.
TEST_F(AssetsTest, AFailedSoundLoadLeavesAnInvalidHandle) {
    fake::fail_path("./Material/SE/Worp.wav");
    fake::fail_path("./Material/CV/CV07.wav");
    init_game();
    EXPECT_EQ(warp_sound, -1);
    EXPECT_EQ(voice_by_type[7], -1);
    EXPECT_EQ(voice_by_type[8], -1);
    EXPECT_EQ(fake::calls_named("LoadSoundFile").size(), 23u);
}

// The cut is the first five arguments of a divided load: {8, 4, 2, 40, 40} means 8 cells, 4 by 2,
// each 40 by 40 pixels.
struct Cut {
    std::string path;
    std::vector<long long> cut;  // empty: a whole picture
};

// Goes through all calls in one pass because two operations load pictures, and asking for each by
// name would lose the order between them.
std::vector<Cut> picture_loads() {
    std::vector<Cut> out;
    for (const fake::Call& c : fake::calls()) {
        if (c.name == "LoadGraphFile") out.push_back({c.path, {}});
        if (c.name == "LoadDividedGraphFile") {
            out.push_back({c.path, {c.args.begin(), c.args.begin() + 5}});
            EXPECT_EQ(c.args[5], 0);
        }
    }
    return out;
}

TEST_F(AssetsTest, StageImageSetLoadsInOrderWithItsCuts) {
    init_game();
    stage_number = 5;
    fake::clear_calls();
    load_stage_images();
    const std::string g = "./Material/Graphic/";
    const std::vector<std::pair<std::string, std::vector<long long>>> expected = {
        {"Player.bmp", {8, 4, 2, 40, 40}},  {"Enemy00.bmp", {}},
        {"Enemy01.bmp", {2, 2, 1, 40, 40}}, {"Enemy02.bmp", {2, 2, 1, 40, 40}},
        {"Enemy03.bmp", {8, 4, 2, 40, 40}}, {"Enemy04.bmp", {}},
        {"Enemy05.bmp", {2, 2, 1, 40, 40}}, {"Enemy06.bmp", {8, 4, 2, 40, 40}},
        {"Enemy07.bmp", {}},                {"Enemy08.bmp", {3, 3, 1, 40, 40}},
        {"Enemy09.bmp", {}},                {"Fire.bmp", {4, 4, 1, 25, 25}},
        {"Effect.bmp", {8, 8, 1, 48, 48}},  {"Worp1.bmp", {2, 2, 1, 40, 40}},
        {"Worp2.bmp", {}},                  {"Item.bmp", {9, 9, 1, 40, 40}},
        {"Item_E.bmp", {9, 9, 1, 40, 40}},  {"BG02.bmp", {2, 2, 1, 80, 80}},
        {"Chip02.bmp", {8, 8, 1, 40, 40}},  {"STAGE.bmp", {}},
        {"STAGE_NUM.bmp", {9, 1, 9, 60, 60}}, {"STAGE_CLEAR.bmp", {}},
        {"GAME_OVER.bmp", {}},              {"CG04.bmp", {}},
        {"CG05.bmp", {}},                   {"CG06.bmp", {}},
    };
    ASSERT_FALSE(fake::calls().empty());
    // Deleting has to come first: after a load it would release the handles just made.
    EXPECT_EQ(fake::calls().front().name, "DeleteAllGraphs");
    EXPECT_EQ(fake::calls().front().args, std::vector<long long>{0});
    std::vector<Cut> loads = picture_loads();
    ASSERT_EQ(loads.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(loads[i].path, g + expected[i].first);
        EXPECT_EQ(loads[i].cut, expected[i].second);
    }

    // Each handle variable holds its own picture.
    EXPECT_EQ(fake::image_name(player_images[7]), g + "Player.bmp#7");
    EXPECT_EQ(fake::image_name(warp_images[1]), g + "Worp1.bmp#1");
    // The first two entries are cells of Worp1.bmp and the third is a whole picture from its own
    // load.
    EXPECT_EQ(fake::image_name(warp_images[2]), g + "Worp2.bmp");
    EXPECT_EQ(fake::image_name(stage_digit_images[8]), g + "STAGE_NUM.bmp#8");
    // For stage 5, (5 - 1) % 3 = 1 picks the second of the three clear pictures, CG05.
    EXPECT_EQ(fake::image_name(clear_pictures[(stage_number - 1) % 3]), g + "CG05.bmp");
    EXPECT_EQ(fake::image_name(game_over_image), g + "GAME_OVER.bmp");
}

// Three stages share one area, and the cases are the first and last stage of each group, where a
// boundary off by one would show: stage 6 still has 02 and 04, stage 7 moves on to 03 and 07.
TEST_F(AssetsTest, AreaPicturesFollowTheStageNumber) {
    struct Case {
        int stage;
        const char* area;
        const char* first_clear;
    };
    const Case cases[] = {{1, "01", "01"}, {3, "01", "01"}, {4, "02", "04"},
                          {6, "02", "04"}, {7, "03", "07"}, {9, "03", "07"}};
    const std::string g = "./Material/Graphic/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        reset_world();
        stage_number = static_cast<int8_t>(c.stage);
        load_stage_images();
        EXPECT_EQ(fake::image_name(bg_images[1]), g + "BG" + c.area + ".bmp#1");
        EXPECT_EQ(fake::image_name(chip_images[7]), g + "Chip" + c.area + ".bmp#7");
        EXPECT_EQ(fake::image_name(clear_pictures[0]), g + "CG" + c.first_clear + ".bmp");
    }
}

// The second load releases the pictures of the first, so a table by type filled only once would
// hold dead handles, for which image_name() gives an empty string.
TEST_F(AssetsTest, PicturesByTypeFollowEveryReload) {
    init_game();
    stage_number = 1;
    load_stage_images();
    stage_number = 4;
    load_stage_images();
    const std::string g = "./Material/Graphic/";
    for (int type = 0; type < ActorType::Count; ++type) {
        SCOPED_TRACE(type);
        std::string name = fake::image_name(enemy_images_by_type[type][0]);
        std::string file = g + "Enemy0" + std::to_string(type) + ".bmp";
        EXPECT_TRUE(name == file || name == file + "#0") << name;
    }
    EXPECT_EQ(fake::image_name(enemy_images_by_type[ActorType::SealGate][2]),
              g + "Enemy08.bmp#2");
}

// The first load fills the variables with live handles, and only then are two paths made to fail.
// A failed whole picture stores -1, but a failed divided load leaves its array alone, so
// chip_images keeps handles that the second load has already released by deleting all pictures.
TEST_F(AssetsTest, AMissingPictureLeavesItsHandlesUndrawable) {
    init_game();
    stage_number = 1;
    load_stage_images();
    fake::fail_path("./Material/Graphic/Chip01.bmp");
    fake::fail_path("./Material/Graphic/STAGE.bmp");
    load_stage_images();
    EXPECT_EQ(stage_image, -1);
    for (int cell = 0; cell < 8; ++cell) {
        EXPECT_NE(chip_images[cell], 0) << "the divided load left the old handles";
        EXPECT_EQ(fake::image_name(chip_images[cell]), "") << "and they are released";
    }
    EXPECT_NE(fake::image_name(bg_images[0]), "");
}

}  // namespace
