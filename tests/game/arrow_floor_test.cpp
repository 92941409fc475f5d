/*
 * Tests how arrow floors act on the player, first through single apply_floor_effects() calls
 * driven by a table, then over whole frames of update_draw_player(), where walking, walls and
 * floor rules meet in their real order. Both work on the shared globals player and tile_map, so
 * each test or case begins with start_stage_at() and lays its floors after it. Cells are 40 pixels
 * wide, and a box reaches 39 pixels beyond its corner.
 */
#include "game/arrow_floor.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/assets.h"
#include "game/main_loop.h"
#include "game/player.h"
#include "game/tile_map.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

constexpr int8_t Up = FloorCell::ArrowUp;
constexpr int8_t Down = FloorCell::ArrowDown;
constexpr int8_t Left = FloorCell::ArrowLeft;
constexpr int8_t Right = FloorCell::ArrowRight;
constexpr double Kx = 11.0;  // velocities before the call, to show an axis left alone
constexpr double Ky = 13.0;
constexpr int BreakSound = 77;

// Row comes before column, as in tile_map.floor: {10, 4, Up} is the cell with its left edge at x
// 160 and its top at y 400.
struct Floor {
    int row, column;
    int8_t value;
};

void set_floors(const std::vector<Floor>& floors) {
    for (const Floor& f : floors) tile_map.floor[f.row][f.column] = f.value;
}

// The player as a stage load leaves it, standing at (x, y) during play.
void start_stage_at(double x, double y) {
    reset_world();
    scene = Scene::Play;
    player.x = player.prev_x = x;
    player.y = player.prev_y = y;
    player.dir = Direction::Down;
    player.prev_dir = Direction::Up;
    player.anim_base = 2;
    player.item = player.special_item = ItemKind::None;
    break_sound = BreakSound;
}

// Other sounds are recorded under the same call name, so plays are told apart by the handle, their
// first argument.
int break_sounds() {
    int n = 0;
    for (const fake::Call& c : fake::calls_named("PlaySoundHandle")) n += c.args[0] == BreakSound;
    return n;
}

// A box at (165, 365) covers the corners (9, 4) (9, 5) (10, 4) (10, 5); it came from (161, 362).
struct Case {
    const char* name;
    int8_t slide, special;
    double x, y;
    std::vector<Floor> floors;
    int8_t want_slide, want_special;
    // A push-back leaves the old position minus the new one: a box from y 362 put at 400 gives
    // want_vy -38. A slide that ends gives the signed distance to the cell boundary, with 0 on the
    // other axis: x 205 gives -5, to reach 200.
    double want_x, want_y, want_vx, want_vy;
};

// A corner on the side the arrow points to starts a slide; one on the opposite side gets the box
// pushed back to the cell edge. From y 365 a bottom corner on an up arrow puts the box at 360,
// where its lower edge, 399, is in row 9 again. An up slide ends once its top-left corner is off
// the arrow and less than 7.5 pixels remain: at 367.5 it goes on, at 362 it aligns.
const Case cases[] = {
    {"nothing under the box", SlideState::None, ItemKind::None, 165, 365, {},
     SlideState::None, ItemKind::None, 165, 365, Kx, Ky},
    {"up arrow under a top corner slides", SlideState::None, ItemKind::None, 165, 365,
     {{9, 5, Up}}, SlideState::Up, ItemKind::None, 165, 365, Kx, Ky},
    {"up arrow under a bottom corner pushes up", SlideState::None, ItemKind::None, 165, 365,
     {{10, 4, Up}}, SlideState::None, ItemKind::None, 165, 360, Kx, 2},
    {"down arrow under a bottom corner slides", SlideState::None, ItemKind::None, 165, 365,
     {{10, 5, Down}}, SlideState::Down, ItemKind::None, 165, 365, Kx, Ky},
    {"down arrow under a top corner pushes down", SlideState::None, ItemKind::None, 165, 365,
     {{9, 4, Down}}, SlideState::None, ItemKind::None, 165, 400, Kx, -38},
    {"left arrow under a left corner slides", SlideState::None, ItemKind::None, 165, 365,
     {{10, 4, Left}}, SlideState::Left, ItemKind::None, 165, 365, Kx, Ky},
    {"left arrow under a right corner pushes left", SlideState::None, ItemKind::None, 165, 365,
     {{9, 5, Left}}, SlideState::None, ItemKind::None, 160, 365, 1, Ky},
    {"right arrow under a right corner slides", SlideState::None, ItemKind::None, 165, 365,
     {{10, 5, Right}}, SlideState::Right, ItemKind::None, 165, 365, Kx, Ky},
    {"right arrow under a left corner pushes right", SlideState::None, ItemKind::None, 165, 365,
     {{9, 4, Right}}, SlideState::None, ItemKind::None, 200, 365, -39, Ky},

    {"an up arrow under a top corner wins over all", SlideState::None, ItemKind::None, 165, 365,
     {{9, 4, Right}, {9, 5, Up}, {10, 4, Down}, {10, 5, Left}}, SlideState::Up, ItemKind::None,
     165, 365, Kx, Ky},
    {"a push-back up comes before a down slide", SlideState::None, ItemKind::None, 165, 365,
     {{10, 4, Up}, {10, 5, Down}}, SlideState::None, ItemKind::None, 165, 360, Kx, 2},
    {"a right slide comes before the push right", SlideState::None, ItemKind::None, 165, 365,
     {{9, 4, Right}, {9, 5, Right}}, SlideState::Right, ItemKind::None, 165, 365, Kx, Ky},
    {"aligned with the rows, sideways onto an up arrow", SlideState::None, ItemKind::None,
     165, 400, {{10, 5, Up}}, SlideState::Up, ItemKind::None, 165, 400, Kx, Ky},
    {"walking down onto an up arrow from the grid", SlideState::None, ItemKind::None, 165, 365,
     {{10, 4, Up}, {10, 5, Up}}, SlideState::None, ItemKind::None, 165, 360, Kx, 2},

    {"special item: all four corners on mixed arrows", SlideState::None, ItemKind::Special,
     165, 365, {{9, 4, Right}, {9, 5, Up}, {10, 4, Down}, {10, 5, Left}}, SlideState::ArrowWalk,
     ItemKind::Special, 165, 365, Kx, Ky},
    {"special item: partly on arrows does nothing", SlideState::None, ItemKind::Special, 165,
     365, {{9, 5, Up}, {10, 4, Up}}, SlideState::None, ItemKind::Special, 165, 365, Kx, Ky},
    {"a key in the special slot allows no arrow walk", SlideState::None, ItemKind::DoorKey, 165,
     365, {{9, 4, Up}, {9, 5, Up}, {10, 4, Up}, {10, 5, Up}}, SlideState::Up, ItemKind::DoorKey,
     165, 365, Kx, Ky},
    {"special item: corners off the map are no arrow", SlideState::None, ItemKind::Special,
     1565, 400, {{10, 39, Up}}, SlideState::None, ItemKind::Special, 1565, 400, Kx, Ky},
    {"arrow walk goes on while a corner is on an arrow", SlideState::ArrowWalk,
     ItemKind::Special, 165, 365, {{10, 5, Down}}, SlideState::ArrowWalk, ItemKind::Special,
     165, 365, Kx, Ky},
    {"arrow walk ends off the arrows", SlideState::ArrowWalk, ItemKind::Special, 165, 365, {},
     SlideState::None, ItemKind::None, 165, 365, Kx, Ky},
    {"aligning returns to none without the rules", SlideState::Aligning, ItemKind::None, 165,
     365, {{9, 5, Up}}, SlideState::None, ItemKind::None, 165, 365, Kx, Ky},
    {"an unknown slide value does nothing", 3, ItemKind::None, 165, 365, {{9, 5, Up}}, 3,
     ItemKind::None, 165, 365, Kx, Ky},

    {"up slide goes on over its arrow", SlideState::Up, ItemKind::None, 160, 412.5,
     {{10, 4, Up}}, SlideState::Up, ItemKind::None, 160, 412.5, Kx, Ky},
    {"up slide at d = 7.5 goes on", SlideState::Up, ItemKind::None, 160, 367.5, {},
     SlideState::Up, ItemKind::None, 160, 367.5, Kx, Ky},
    {"up slide at d = 0 aligns by 0", SlideState::Up, ItemKind::None, 160, 360, {},
     SlideState::Aligning, ItemKind::None, 160, 360, 0, 0},
    {"up slide looks at the top-left corner only", SlideState::Up, ItemKind::None, 165, 362,
     {{9, 5, Up}}, SlideState::Aligning, ItemKind::None, 165, 362, 0, -2},
    {"down slide: top edge just past a boundary", SlideState::Down, ItemKind::None, 160, 400.5,
     {}, SlideState::Aligning, ItemKind::None, 160, 400.5, 0, -0.5},
    {"down slide at d = 7.5 goes on", SlideState::Down, ItemKind::None, 160, 392.5, {},
     SlideState::Down, ItemKind::None, 160, 392.5, Kx, Ky},
    {"down slide goes on while bottom-left is down", SlideState::Down, ItemKind::None, 160,
     395, {{10, 4, Down}}, SlideState::Down, ItemKind::None, 160, 395, Kx, Ky},
    {"left slide ends short of the boundary", SlideState::Left, ItemKind::None, 205, 360, {},
     SlideState::Aligning, ItemKind::None, 205, 360, -5, 0},
    {"left slide goes on over its arrow", SlideState::Left, ItemKind::None, 205, 360,
     {{9, 5, Left}}, SlideState::Left, ItemKind::None, 205, 360, Kx, Ky},
    {"right slide: left edge just past a boundary", SlideState::Right, ItemKind::None, 200.5,
     360, {}, SlideState::Aligning, ItemKind::None, 200.5, 360, -0.5, 0},
    {"right slide goes on while top-right is right", SlideState::Right, ItemKind::None, 195,
     360, {{9, 5, Right}}, SlideState::Right, ItemKind::None, 195, 360, Kx, Ky},
    {"right slide: a corner off the map is no arrow", SlideState::Right, ItemKind::None, 1595,
     360, {{9, 39, Right}}, SlideState::Aligning, ItemKind::None, 1595, 360, 5, 0},
};

TEST(ArrowFloor, Rules) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves prev_x and prev_y at (161, 362) while x and y are moved on below, as if the box
        // had just taken a step; the push-back velocities depend on that.
        start_stage_at(161, 362);
        set_floors(c.floors);
        player.x = c.x;
        player.y = c.y;
        player.vx = Kx;
        player.vy = Ky;
        player.slide = c.slide;
        player.special_item = c.special;
        // The break sound goes with losing the special item at the end of an arrow walk. Cases
        // that start with an empty slot also want None but must stay silent, hence the check of
        // the starting slide.
        bool walk_used_up = c.slide == SlideState::ArrowWalk && c.want_special == ItemKind::None;

        apply_floor_effects();

        EXPECT_EQ(player.slide, c.want_slide);
        EXPECT_EQ(player.special_item, c.want_special);
        EXPECT_EQ(player.x, c.want_x);
        EXPECT_EQ(player.y, c.want_y);
        EXPECT_EQ(player.vx, c.want_vx);
        EXPECT_EQ(player.vy, c.want_vy);
        EXPECT_EQ(break_sounds(), walk_used_up ? 1 : 0);
    }
}

// Frames of play with the given input word held.
void play_frames(int frames, int input) {
    fake::set_input(input);
    for (int i = 0; i < frames; ++i) update_draw_player();
}

TEST(ArrowFloor, SlideRunsOverTheArrowAndAlignsOnTheCellBeyond) {
    start_stage_at(200, 440);
    set_floors({{10, 5, Up}});
    std::vector<double> ys;
    std::vector<int> slides;
    fake::script_input({PadUp});
    for (int i = 0; i < 13; ++i) {
        update_draw_player();
        ys.push_back(player.y);
        slides.push_back(player.slide);
    }
    const std::vector<double> want_ys = {435,   427.5, 420, 412.5, 405, 397.5, 390,
                                         382.5, 375,   367.5, 360, 360,   360};
    const std::vector<int> want_slides = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 11, 0, 0};
    EXPECT_EQ(ys, want_ys);
    EXPECT_EQ(slides, want_slides);
    EXPECT_EQ(player.x, 200);
}

// Walking 5 pixels down from 357 gives 362, with the lower edge at 401 on the arrow in row 10. The
// box goes to the cell edge at 360, not back to where it came from, so vy is 357 - 360 = -3.
TEST(ArrowFloor, PushBackOfThreePixels) {
    start_stage_at(200, 357);
    set_floors({{10, 5, Up}});
    play_frames(1, PadDown);
    EXPECT_EQ(player.y, 360);
    EXPECT_EQ(player.vy, -3);
    EXPECT_EQ(player.slide, SlideState::None);
}

// The wall in column 7 starts at x 280, so the box stops at 240 with its right edge at 279, still
// over the arrow in column 6. As that corner stays on a right arrow, the slide does not turn to
// aligning and the keys stay without effect.
TEST(ArrowFloor, SlideIntoAWallKeepsPushingAndIgnoresTheKeys) {
    start_stage_at(200, 200);
    set_floors({{5, 5, Right}, {5, 6, Right}});
    tile_map.block[5][7] = 1;
    player.slide = SlideState::Right;
    play_frames(6, 0);
    EXPECT_EQ(player.x, 240);
    for (int input : std::vector<int>{PadLeft, PadUp, PadDown | PadLeft, 0}) {
        play_frames(10, input);
        EXPECT_EQ(player.x, 240);
        EXPECT_EQ(player.y, 200);
        EXPECT_EQ(player.slide, SlideState::Right);
    }
}

TEST(ArrowFloor, TheRulesSeeTheBoxWhereTheWallLeftIt) {
    // A breakable block standing on an arrow: the step into it is undone before the floor counts.
    start_stage_at(200, 200);
    // A step to 205 would put the right edge at 244, and the up arrow under the top-right corner
    // would start a slide. Undone to 200, the edge is at 239 and no corner touches the arrow.
    set_floors({{5, 6, Up}});
    tile_map.block[5][6] = BlockCell::DrawnBlock;
    play_frames(1, PadRight);
    EXPECT_EQ(player.x, 200);
    EXPECT_EQ(player.slide, SlideState::None);
}

// The arrows fill x 200 to 279. Touching them from the side neither slides the box nor uses up the
// item. The walk begins at 200, when all four corners are on arrows, and the item is lost with one
// sound when the last corners leave at 280.
TEST(ArrowFloor, ArrowWalkIsKeptUntilTheWholeBoxHasBeenOnArrowsAndLeftThem) {
    start_stage_at(150, 200);
    set_floors({{5, 5, Up}, {5, 6, Right}});
    player.special_item = ItemKind::Special;

    play_frames(3, PadRight);  // x 165: the right corners on an arrow
    EXPECT_EQ(player.x, 165);
    EXPECT_EQ(player.y, 200);
    play_frames(3, PadLeft);  // back off at 150
    EXPECT_EQ(player.x, 150);
    EXPECT_EQ(player.slide, SlideState::None);
    EXPECT_EQ(player.special_item, ItemKind::Special);

    play_frames(10, PadRight);  // 200: wholly on the arrows
    EXPECT_EQ(player.slide, SlideState::ArrowWalk);
    play_frames(15, PadRight);  // 275: the left corners still on an arrow
    EXPECT_EQ(player.y, 200);
    EXPECT_EQ(player.special_item, ItemKind::Special);
    EXPECT_EQ(break_sounds(), 0);

    play_frames(1, PadRight);  // 280: off the arrows
    EXPECT_EQ(player.x, 280);
    EXPECT_EQ(player.slide, SlideState::None);
    EXPECT_EQ(player.special_item, ItemKind::None);
    EXPECT_EQ(break_sounds(), 1);

    play_frames(1, PadLeft);  // the normal rules again: the right arrow puts the box back
    EXPECT_EQ(player.x, 280);
    // The step to 275 puts the left corners on the right arrow, and the push-back returns the box
    // to 280, where it was before the step, so vx is 280 - 280 = 0.
    EXPECT_EQ(player.vx, 0);
    EXPECT_EQ(break_sounds(), 1);
}

}  // namespace
