/*
 * Checks how a stage text file becomes the game's global state, and what that state looks like
 * when the file cannot be used. Tests write a stage file, set the global stage number, run the
 * real loader and then read the globals it filled: lists, player, goal, tile map and scene. The
 * platform is a fake that records calls and log lines, so picture loads and error texts can be
 * checked too. Because the state is global and survives from one load to the next, several tests
 * load twice on purpose, and the fixture resets the world around each test.
 */
#include "game/stage_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/enemies.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/map_view.h"
#include "game/player.h"
#include "game/records.h"
#include "game/scenes.h"
#include "game/tile_map.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

// The line break after each 40 cells is for readability; the map reader skips it, so it does not
// count as a cell.
std::string rows_of(char cell, int rows) {
    std::string text;
    for (int r = 0; r < rows; ++r) text += std::string(40, cell) + "\n";
    return text;
}

// Gives the 3200 cells of a complete map: 40 rows of 40 for the floor layer, then as many for the
// block layer. The order matters, since the file has no marker between the layers.
std::string full_map(char floor, char block) { return rows_of(floor, 40) + rows_of(block, 40); }

// Player at (1, 1), goal at (2, 2), no objects.
const std::string plain_header = "1 1\n2 2\n0\n0\n0\n";

// Works for one-digit stages: the 0 is part of the fixed text, so 10 would give Stage010.txt. The
// path is relative to the working directory.
std::string stage_path(int stage) {
    return "Material/Data/Stage0" + std::to_string(stage) + ".txt";
}

// The loader takes no argument and picks its file from stage_number, so both must be set before
// the call. Nothing else is reset here: flags, recorded calls and the earlier stage's state carry
// over into the load, which several tests rely on.
void load(int stage, const std::string& text) {
    write_file(stage_path(stage), text);
    stage_number = static_cast<int8_t>(stage);
    load_stage();
}

// Follows the links from the head instead of trusting enemy_count, so a test can hold the two
// against each other.
std::vector<Actor*> enemies_in_order() {
    std::vector<Actor*> out;
    for (Actor* a = enemy_head; a != nullptr; a = a->next) out.push_back(a);
    return out;
}

// Files read by the picture loads since the calls were last cleared.
std::vector<std::string> loaded_pictures() {
    std::vector<std::string> out;
    // Keeps the order of the calls, which the image test uses to find a picture by position. A
    // divided picture counts as one entry, however many images are cut from it.
    for (const fake::Call& c : fake::calls()) {
        if (c.name == "LoadGraphFile" || c.name == "LoadDividedGraphFile") out.push_back(c.path);
    }
    return out;
}

// Poses as a running game before each load. Without in_game at 1 beforehand, a rejected file that
// sets it to 0 would leave no visible change.
class StageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_world();
        in_game = 1;
        game_running = 1;
    }
    void TearDown() override { reset_world(); }
    // As a member it is built before SetUp and destroyed after TearDown, so it covers the whole
    // test.
    ScratchDir dir;
};

TEST_F(StageLoaderTest, EnemyLineFillsAFreshActor) {
    // The enemy line holds type, column, row, key flag, speed, range and direction. Cells are 40
    // pixels wide, so column 12 gives x = 480 and row 7 gives y = 280.
    load(1, "1 1\n2 2\n1\n3 12 7 1 2.5 300 6\n0\n0\n" + full_map('0', '0'));
    ASSERT_EQ(enemy_count, 1);
    const Actor* a = enemy_head;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, ActorType::Chaser);
    EXPECT_EQ(a->x, 480.0);
    EXPECT_EQ(a->y, 280.0);
    EXPECT_EQ(a->item, 1) << "carries the key";
    EXPECT_EQ(a->speed, 2.5);
    EXPECT_EQ(a->range, 300.0);
    EXPECT_EQ(a->dir, Direction::Down);
    EXPECT_EQ(a->prev_dir, 0);
    EXPECT_EQ(a->state, ActorState::Active);
    EXPECT_EQ(a->slide, 0);
    EXPECT_EQ(a->anim_base, 0);
    EXPECT_EQ(a->anim_tick, 0);
    EXPECT_EQ(a->anim_frame, 0);
    EXPECT_EQ(a->fade_count, 0);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(goal_x, 80.0);
    EXPECT_EQ(goal_y, 80.0);
    EXPECT_EQ(player.x, 40.0);
    EXPECT_EQ(player.y, 40.0);
    EXPECT_EQ(in_game, 1);
    EXPECT_TRUE(fake::log_lines().empty());
}

// Each object read goes in at the head of its list, so the last line of the file comes first. The
// warps at columns 1, 2 and 3 are therefore met as x = 120, 80, 40.
TEST_F(StageLoaderTest, ListsRunInTheReverseOfTheFileWithTheCursorOnTheNewest) {
    load(1,
         "1 1\n2 2\n"
         "3\n0 1 1 0 1 0 7\n1 2 2 0 1 0 5\n2 3 3 0 1 0 4\n"
         "3\n0 1 0 4 4\n0 2 0 5 5\n0 3 0 6 6\n"
         "3\n0 0 1\n1 0 2\n2 0 3\n" +
             full_map('0', '0'));
    std::vector<Actor*> enemies = enemies_in_order();
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(enemy_count, 3);
    EXPECT_EQ(enemies[0]->type, 2);
    EXPECT_EQ(enemies[1]->type, 1);
    EXPECT_EQ(enemies[2]->type, 0);
    EXPECT_EQ(enemy_cursor, enemy_head);

    ASSERT_EQ(warp_count, 3);
    EXPECT_EQ(warp_cursor, warp_head);
    std::vector<double> warp_x;
    for (Warp* w = warp_head; w != nullptr; w = w->next) warp_x.push_back(w->x);
    EXPECT_EQ(warp_x, (std::vector<double>{120.0, 80.0, 40.0}));
    // The head is the file's third warp, whose destination (6, 6) becomes 6 * 40 = 240 on both
    // axes.
    EXPECT_EQ(warp_head->dest_x, 240.0);
    EXPECT_EQ(warp_head->dest_y, 240.0);

    ASSERT_EQ(item_count, 3);
    EXPECT_EQ(item_cursor, item_head);
    std::vector<int> kinds;
    for (Item* i = item_head; i != nullptr; i = i->next) kinds.push_back(i->kind);
    EXPECT_EQ(kinds, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(item_head->y, 120.0);
    EXPECT_EQ(item_head->state, ItemState::Lying);
}

// Type, column, key flag and direction are cut to eight bits before use: 259 - 256 = 3, 257 - 256
// = 1, 262 - 256 = 6. The range checks work on the cut value, which is why type 259 and column 256
// load here while type 12 is rejected in the malformed cases.
TEST_F(StageLoaderTest, EightBitFieldsKeepTheirLowByte) {
    struct Case {
        const char* name;
        const char* enemy_line;
        int8_t type, item, dir;
        double x, y;
    };
    const Case cases[] = {
        {"as written", "4 5 6 0 1 0 8", 4, 0, 8, 200.0, 240.0},
        {"column 256 is column 0", "0 256 3 0 1 0 5", 0, 0, 5, 0.0, 120.0},
        {"type 259, key flag 257, direction 262", "259 1 1 257 1 0 262", 3, 1, 6, 40.0, 40.0},
        {"key flag 256 carries no key", "0 1 1 256 1 0 5", 0, 0, 5, 40.0, 40.0},
        {"negative direction", "0 1 1 -1 1 0 -2", 0, -1, -2, 40.0, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each load replaces the enemy list, so the head is this case's enemy and no reset is
        // needed between cases.
        load(1, std::string("1 1\n2 2\n1\n") + c.enemy_line + "\n0\n0\n" + full_map('0', '0'));
        ASSERT_NE(enemy_head, nullptr);
        EXPECT_EQ(enemy_head->type, c.type);
        EXPECT_EQ(enemy_head->item, c.item);
        EXPECT_EQ(enemy_head->dir, c.dir);
        EXPECT_EQ(enemy_head->x, c.x);
        EXPECT_EQ(enemy_head->y, c.y);
    }
}

// The low byte of the kind decides: 0, 256 and -256 have a zero low byte and start active, while 1
// and 255 do not and start hidden. The stored kind is not cut, so code that compares it later sees
// the number from the file.
TEST_F(StageLoaderTest, WarpKindDecidesWhetherItStartsShown) {
    struct Case {
        int kind;
        int8_t state;
    };
    const Case cases[] = {{0, WarpState::Active}, {1, WarpState::Hidden},
                          {256, WarpState::Active}, {255, WarpState::Hidden},
                          {-256, WarpState::Active}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        load(1, "1 1\n2 2\n0\n1\n" + std::to_string(c.kind) + " 3 4 5 6\n0\n" +
                    full_map('0', '0'));
        ASSERT_NE(warp_head, nullptr);
        EXPECT_EQ(warp_head->kind, c.kind) << "the whole integer is kept";
        EXPECT_EQ(warp_head->state, c.state);
        EXPECT_EQ(warp_head->anim_frame, 0);
        EXPECT_EQ(warp_head->anim_tick, 0);
        EXPECT_EQ(warp_head->x, 120.0);
        EXPECT_EQ(warp_head->y, 160.0);
    }
}

// Cell values run from '0' to ':', the character after '9' in ASCII, which stands for 10. In the
// map text the literal is split before the 5 because a hex escape would otherwise swallow that
// digit.
TEST_F(StageLoaderTest, MapPartTakesOnlyCellCharacters) {
    // Blanks, line breaks, signs, letters and high bytes count for nothing.
    std::string map = "0:9 \n-1a\xC3\xA9" "5" + std::string(3200 - 5, '7');
    load(1, plain_header + map);
    EXPECT_EQ(tile_map.floor[0][0], 0);
    EXPECT_EQ(tile_map.floor[0][1], 10);
    EXPECT_EQ(tile_map.floor[0][2], 9);
    EXPECT_EQ(tile_map.floor[0][3], 1);
    EXPECT_EQ(tile_map.floor[0][4], 5);
    EXPECT_EQ(tile_map.floor[0][5], 7);
    // Five cells come before the 3195 sevens, 3200 in all. If the reader dropped one valid cell,
    // the last place would not be filled from this file.
    EXPECT_EQ(tile_map.block[39][39], 7);
}

TEST_F(StageLoaderTest, MapFillsRowByRowLayerByLayer) {
    // A single unbroken run of cells, so position alone decides the place: layer * 1600 + row * 40
    // + column. Line breaks are not needed to start a new row.
    std::string map(3200, '0');
    map[41] = '1';           // layer 0, row 1, column 1
    map[1600 + 39] = '2';    // layer 1, row 0, column 39
    map[1600 + 40 * 39] = '3';  // layer 1, row 39, column 0
    // The surplus eights would show up in the last cell or at the start of the map if the reader
    // overran or wrapped around.
    load(1, plain_header + map + std::string(100, '8'));
    EXPECT_EQ(tile_map.floor[1][1], 1);
    EXPECT_EQ(tile_map.block[0][39], 2);
    EXPECT_EQ(tile_map.block[39][0], 3);
    EXPECT_EQ(tile_map.block[39][39], 0) << "cells past the 3200th are ignored";
}

TEST_F(StageLoaderTest, ItemCountZeroStartsTheMapRightAfterIt) {
    // The count ends at the first character that cannot belong to a number, with no blank
    // required. The ':' straight after the 0 must not be lost: it is the first cell, worth 10.
    load(1, "1 1\n2 2\n0\n0\n0:12" + std::string(3197, '0'));
    EXPECT_EQ(item_count, 0);
    EXPECT_EQ(tile_map.floor[0][0], 10);
    EXPECT_EQ(tile_map.floor[0][1], 1);
    EXPECT_EQ(tile_map.floor[0][2], 2);
}

// A map that ends early is accepted, unlike a header that does. The second file has 1600 cells,
// enough for the floor, so the block layer stays as the first stage left it, including the cell
// cleared in between.
TEST_F(StageLoaderTest, ShortMapKeepsTheRestOfTheStageBefore) {
    load(1, plain_header + full_map('1', '5'));
    clear_block_cell(3, 4);  // a door opened during that attempt
    load(2, plain_header + rows_of('2', 40));
    EXPECT_EQ(tile_map.floor[0][0], 2);
    EXPECT_EQ(tile_map.floor[39][39], 2);
    EXPECT_EQ(tile_map.block[0][0], 5);
    EXPECT_EQ(tile_map.block[3][4], 0);
    EXPECT_EQ(tile_map.block[39][39], 5);
}

TEST_F(StageLoaderTest, TextModeReadsCrLfAsOneBreakAndStopsAtControlZ) {
    std::string unix_text = "1 2\n3 4\n1\n3 12 7 1 2.5 300 6\n0\n1\n8 5 6\n" + full_map('3', '0');
    std::string dos_text;
    // Turns every line break into CR LF and leaves all other characters alone, so any difference
    // between the two loads comes from the line ends.
    for (char c : unix_text) dos_text += c == '\n' ? std::string("\r\n") : std::string(1, c);

    load(1, unix_text);
    // A copy, not a pointer, because the next load replaces the list this enemy belongs to.
    Actor unix_enemy = *enemy_head;
    double unix_goal = goal_y;
    load(2, dos_text);
    EXPECT_EQ(enemy_head->speed, unix_enemy.speed);
    EXPECT_EQ(enemy_head->dir, unix_enemy.dir);
    EXPECT_EQ(goal_y, unix_goal);
    // The item kind sits on the last header line, so a stray CR miscounted anywhere before it
    // would disturb this value or the map after it.
    EXPECT_EQ(item_head->kind, 8);
    EXPECT_EQ(tile_map.floor[39][39], 3);
    EXPECT_TRUE(fake::log_lines().empty());

    // 0x1A ends the file: what follows it in the map part is never read.
    load(3, plain_header + full_map('4', '4'));
    // Twenty rows of sixes fill floor rows 0 to 19. From row 20 on the fours of the load before
    // must remain, which shows that the sevens behind the end mark were not used.
    load(1, plain_header + rows_of('6', 20) + "\x1A" + rows_of('7', 60));
    EXPECT_EQ(tile_map.floor[19][39], 6);
    EXPECT_EQ(tile_map.floor[20][0], 4);
    EXPECT_EQ(tile_map.block[0][0], 4);
    EXPECT_EQ(scene, Scene::Intro);
}

// The steps share one world and run in order. Pictures are read when the force flag is set, even
// with a retry pending, or when the stage opens an area, such as 1 or 4, and is not a retry. The
// area follows from the stage in threes: stage 5 gets BG02 and CG04, stage 8 gets BG03 and CG07.
TEST_F(StageLoaderTest, ImagesReloadWhenAnAreaBeginsOrAStageIsContinued) {
    struct Step {
        const char* name;
        int stage;
        int8_t retry, force;
        const char* background;  // nullptr: no picture is read
        const char* first_clear_picture;
    };
    const Step steps[] = {
        {"stage 3", 3, 0, 0, nullptr, nullptr},
        {"advance 3 -> 4", 4, 0, 0, "./Material/Graphic/BG02.bmp", "./Material/Graphic/CG04.bmp"},
        {"retry of 4", 4, 1, 0, nullptr, nullptr},
        {"advance 4 -> 5", 5, 0, 0, nullptr, nullptr},
        {"Continue into 5", 5, 0, 1, "./Material/Graphic/BG02.bmp", "./Material/Graphic/CG04.bmp"},
        {"retry of 1", 1, 1, 0, nullptr, nullptr},
        {"Start", 1, 0, 0, "./Material/Graphic/BG01.bmp", "./Material/Graphic/CG01.bmp"},
        {"Continue into 8 after a retry", 8, 1, 1, "./Material/Graphic/BG03.bmp",
         "./Material/Graphic/CG07.bmp"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        retry_pending = s.retry;
        force_image_reload = s.force;
        // Without this the pictures of earlier steps would be counted as this step's.
        fake::clear_calls();
        load(s.stage, plain_header + full_map('0', '0'));
        std::vector<std::string> pictures = loaded_pictures();
        // The request lasts for one load, whether or not pictures were due anyway. Left set, it
        // would make the following retry reload everything.
        EXPECT_EQ(force_image_reload, 0);
        EXPECT_EQ(retry_pending, s.retry) << "the load never clears it";
        if (s.background == nullptr) {
            EXPECT_TRUE(pictures.empty());
            EXPECT_TRUE(fake::calls_named("DeleteAllGraphs").empty());
            continue;
        }
        ASSERT_EQ(pictures.size(), 26u);
        // The old images have to go before the first new one is read, since deleting all of them
        // later would take the new ones too.
        EXPECT_EQ(fake::calls().front().name, "DeleteAllGraphs");
        // Positions 17 and 23 depend on the fixed order of the picture loads, so adding or moving
        // a load means adjusting these numbers and the total of 26.
        EXPECT_EQ(pictures[17], s.background);
        EXPECT_EQ(pictures[23], s.first_clear_picture);
    }
}

TEST_F(StageLoaderTest, EveryLoadStartsTheStageAfresh) {
    load(1, "1 1\n2 2\n1\n0 3 3 0 1 0 7\n0\n1\n0 4 4\n" + full_map('0', '0'));
    // Play has moved everything on.
    scene = Scene::GameOver;
    intro_timer = 57;
    clear_picture_x = 0;
    bg_offset_x = 12.5;
    bg_offset_y = -3.0;
    bg_frame = 1;
    bg_tick = 9;
    player.x = 333.0;
    player.prev_x = 321.0;
    player.prev_y = 123.0;
    player.state = PlayerState::Dead;
    player.slide = SlideState::ArrowWalk;
    player.item = ItemKind::Reflector;
    player.special_item = ItemKind::Special;
    player.vx = 5.0;
    player.vy = -5.0;
    player.dir = Direction::Left;
    player.prev_dir = Direction::Right;
    player.anim_base = 4;
    player.anim_tick = 3;
    player.anim_frame = 1;
    player.fade_count = 11;
    // This fireball points at an enemy that the next load replaces, so fireballs must be emptied
    // along with the enemies or the owner would refer to a discarded actor. The second one makes
    // sure the whole list goes, not just its head.
    push_fireball()->owner = enemy_head;
    push_fireball();
    push_explosion();
    enemy_head->state = ActorState::Dying;
    // These three values are expected to survive the load, in contrast to the ones set above.
    confirm_hold = 1;
    save_hold = 2;
    enemy_distance = 42.0;

    retry_pending = 1;
    load(1, "1 1\n2 2\n1\n0 3 3 0 1 0 7\n0\n1\n0 4 4\n" + full_map('0', '0'));

    EXPECT_EQ(scene, Scene::Intro);
    EXPECT_EQ(intro_timer, 0);
    // The picture starts 640 pixels to the left and slides in from there; the 0 set earlier is
    // where such a slide ends.
    EXPECT_EQ(clear_picture_x, -640);
    EXPECT_EQ(bg_offset_x, 0.0);
    EXPECT_EQ(bg_offset_y, 0.0);
    EXPECT_EQ(bg_frame, 0);
    EXPECT_EQ(bg_tick, 0);
    EXPECT_EQ(player.x, 40.0);
    EXPECT_EQ(player.state, PlayerState::Normal);
    EXPECT_EQ(player.slide, SlideState::None);
    EXPECT_EQ(player.item, ItemKind::None);
    EXPECT_EQ(player.special_item, ItemKind::None);
    EXPECT_EQ(player.vx, 0.0);
    EXPECT_EQ(player.vy, 0.0);
    EXPECT_EQ(player.dir, Direction::Down);
    EXPECT_EQ(player.prev_dir, Direction::Up);
    EXPECT_EQ(player.anim_base, 2);
    EXPECT_EQ(player.anim_tick, 0);
    EXPECT_EQ(player.anim_frame, 0);
    EXPECT_EQ(player.fade_count, 0);
    EXPECT_EQ(player.prev_x, 321.0) << "the movement writes it before anything reads it";
    EXPECT_EQ(player.prev_y, 123.0);
    EXPECT_EQ(fireball_head, nullptr);
    EXPECT_EQ(fireball_count, 0);
    EXPECT_EQ(explosion_head, nullptr);
    EXPECT_EQ(explosion_count, 0);
    ASSERT_EQ(enemy_count, 1);
    // The same file gave an active enemy before; Dying must not carry over, so the actor has to be
    // set up again in full.
    EXPECT_EQ(enemy_head->state, ActorState::Active);
    EXPECT_EQ(item_count, 1);
    EXPECT_EQ(warp_count, 0);
    EXPECT_EQ(warp_head, nullptr);
    EXPECT_EQ(retry_pending, 1);
    EXPECT_EQ(confirm_hold, 1);
    EXPECT_EQ(save_hold, 2);
    EXPECT_EQ(enemy_distance, 42.0);
}

// 127 is the highest count the loader accepts for each kind of object; 128 is among the rejected
// cases. Warps and items all share one cell here, so duplicate positions are allowed.
TEST_F(StageLoaderTest, AFullStageOf127ObjectsEachLoads) {
    std::string text = "1 1\n2 2\n127\n";
    for (int i = 0; i < 127; ++i) text += "9 " + std::to_string(i % 40) + " 0 0 0 0 5\n";
    text += "127\n";
    for (int i = 0; i < 127; ++i) text += "1 0 0 1 1\n";
    text += "127\n";
    for (int i = 0; i < 127; ++i) text += "6 0 0\n";
    load(1, text + full_map('0', '0'));
    EXPECT_EQ(enemy_count, 127);
    EXPECT_EQ(warp_count, 127);
    EXPECT_EQ(item_count, 127);
    EXPECT_EQ(enemies_in_order().size(), 127u);
    EXPECT_EQ(enemy_head->x, 240.0) << "the file's last enemy, column 126 mod 40";
}

// A file the game cannot use: the attempt does not start, the game goes back to the title, and
// the stage of the load before is left as it was.
TEST_F(StageLoaderTest, MalformedStageFilesAreRejectedWhole) {
    const std::string map = full_map('0', '0');
    struct Case {
        int stage;
        std::string text;  // empty: no file at all
        std::string log;
    };
    const Case cases[] = {
        {1, "", "Stage01.txt cannot be opened"},
        {1, "\n\n", "Stage01.txt line 3: the file ends before the player start column"},
        {2, "1 1\n2 2\n1\n0 1 1 0 1.5 0", "Stage02.txt line 4: the file ends before the "
                                          "direction of enemy 1 of 1"},
        {3, "1 1\n2 2\n0\n0\n2\n0 1 1\n", "Stage03.txt line 7: the file ends before the kind "
                                          "of item 2 of 2"},
        {4, "1 1\n2 2\n4\n0 1 1 0 1 0 5\n0 1 1 0 1 0 5\n0 1 1 0 1 0 5\n12 1 1 0 1 0 5\n",
         "Stage04.txt line 7: enemy type 12 is not 0 to 9"},
        {5, "1 1\n2 2\n1\n0 1 1 0 fast 0 5\n0\n0\n" + map,
         "Stage05.txt line 4: the speed of enemy 1 of 1 is not a number: \"fast\""},
        {5, "1 1\n2 2\n1\n0 1 1 0 1e999 0 5\n0\n0\n" + map,
         "Stage05.txt line 4: the speed of enemy 1 of 1 is out of range: \"1e999\""},
        {5, "1 x\n", "Stage05.txt line 1: the player start row is not a number: \"x\""},
        {5, "1 1\n2 2\n99999999999\n",
         "Stage05.txt line 3: the enemy count is out of range: \"99999999999\""},
        {6, "1 1\n2 2\n128\n", "Stage06.txt line 3: enemy count 128 is not 0 to 127"},
        {6, "1 1\n2 2\n0\n-1\n", "Stage06.txt line 4: warp count -1 is not 0 to 127"},
        {6, "1 1\n2 2\n0\n0\n300\n", "Stage06.txt line 5: item count 300 is not 0 to 127"},
        {6, "1 1\n2 2\n0\n0\n1\n9 1 1\n" + map, "Stage06.txt line 6: item kind 9 is not 0 to 8"},
        {6, "1 1\n2 2\n0\n0\n1\n-1 1 1\n" + map,
         "Stage06.txt line 6: item kind -1 is not 0 to 8"},
        {7, "1 1\n2 2\n1\n0 200 1 0 1 0 5\n0\n0\n" + map,
         "Stage07.txt line 4: enemy column 200 is not a cell 0 to 39"},
        {7, "1 40\n2 2\n0\n0\n0\n" + map,
         "Stage07.txt line 1: player start row 40 is not a cell 0 to 39"},
        {7, "1 1\n2\n-1\n0\n0\n0\n" + map, "Stage07.txt line 3: goal row -1 is not a cell 0 to 39"},
        {8, "1 1\n2 2\n0\n1\n0 1 1 1 45\n0\n" + map,
         "Stage08.txt line 5: warp destination row 45 is not a cell 0 to 39"},
        {8, "1 1\r\n2 2\r\n0\r\n0\r\n1\r\n0 1 80\r\n" + map,
         "Stage08.txt line 6: item row 80 is not a cell 0 to 39"},
        {9, "1 1\n2 2\n1\n0 1 1\x1A 0 1 0 5\n0\n0\n" + map,
         "Stage09.txt line 4: the file ends before the key flag of enemy 1 of 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // Empties the log and the lists of the previous case, so that exactly one message can be
        // expected below.
        reset_world();
        // A valid stage with values that are easy to recognise, so any trace of the rejected file
        // would stand out: the player at 5 * 40 = 200, the goal at 7 * 40 = 280, floor 1 and block
        // 2.
        load(1, "5 6\n7 8\n1\n1 3 3 0 1 0 6\n1\n0 1 1 2 2\n1\n4 5 5\n" + full_map('1', '2'));
        ASSERT_EQ(enemy_count, 1);
        // Comparing the address later proves the list was not rebuilt; a count of 1 alone could
        // also come from a new enemy.
        Actor* old_enemy = enemy_head;
        // The stage just loaded wrote Stage01.txt, which would otherwise still be there for the
        // case that needs no file at all.
        std::filesystem::remove(stage_path(c.stage));
        if (!c.text.empty()) write_file(stage_path(c.stage), c.text);
        in_game = 1;
        game_running = 1;
        // A rejected load clears this flag, whereas a successful one leaves it, so it has to be
        // set for the difference to show.
        retry_pending = 1;
        fake::clear_calls();

        // The load helper is avoided because it would write the file and undo the missing-file
        // case.
        stage_number = static_cast<int8_t>(c.stage);
        load_stage();

        ASSERT_EQ(fake::log_lines().size(), 1u);
        EXPECT_EQ(fake::log_lines()[0], c.log);
        EXPECT_EQ(in_game, 0);
        EXPECT_EQ(game_running, 1);
        EXPECT_EQ(retry_pending, 0);
        // Ended stops the frame loop at once, and in_game at 0 leads back to the title, while
        // game_running stays 1 so the program itself goes on.
        EXPECT_EQ(scene, Scene::Ended);
        EXPECT_TRUE(loaded_pictures().empty());
        // Nothing of the file reached the game.
        EXPECT_EQ(enemy_head, old_enemy);
        EXPECT_EQ(enemy_count, 1);
        EXPECT_EQ(warp_count, 1);
        EXPECT_EQ(item_count, 1);
        EXPECT_EQ(player.x, 200.0);
        EXPECT_EQ(goal_x, 280.0);
        EXPECT_EQ(tile_map.floor[0][0], 1);
        EXPECT_EQ(tile_map.block[0][0], 2);
    }
}

TEST_F(StageLoaderTest, UnreadableStageFileIsRejected) {
    // A directory takes the place of the file: something exists at the path but yields no text,
    // and the log words this differently from a missing file.
    std::filesystem::create_directories(stage_path(3));
    stage_number = 3;
    load_stage();
    EXPECT_EQ(fake::log_lines(), std::vector<std::string>{"Stage03.txt cannot be read"});
    EXPECT_EQ(in_game, 0);
    EXPECT_EQ(scene, Scene::Ended);
}

TEST_F(StageLoaderTest, AStageThatCannotBeLoadedSendsTheGameBackToTheTitle) {
    // Undoes the in_game flag set by the fixture, so that run_game begins at the title and not
    // inside a stage.
    reset_world();
    // Start on the title's first frame; the window closes when the title opens again.
    fake::script_input({0, PadButton1});
    // Returning true closes the window. One divided picture is read each time the title opens, so
    // the second such call marks the return from the failed stage.
    fake::set_process_hook([] { return fake::calls_named("LoadDividedGraphFile").size() >= 2; });
    run_game();
    EXPECT_EQ(fake::log_lines(), std::vector<std::string>{"Stage01.txt cannot be opened"});
    EXPECT_EQ(fake::calls_named("LoadDividedGraphFile").size(), 2u) << "no stage pictures";
    EXPECT_TRUE(fake::calls_named("PresentBackScreen").empty()) << "no frame of play";
    std::vector<fake::Call> music = fake::calls_named("PlayMusicFile");
    ASSERT_EQ(music.size(), 1u) << "only the title's own track";
    EXPECT_EQ(music[0].path, "./Material/BGM/Area01.mp3");
    EXPECT_EQ(in_game, 0);
    // The run ended through the closed window, not by the game quitting, so this flag is still
    // set.
    EXPECT_EQ(game_running, 1);
    EXPECT_EQ(stage_number, 1);
}

}  // namespace
