/*
 * Checks the scrolling background and the map window drawn over it. start_stage_at prepares a
 * world whose floor is wholly transparent, so that only cells a test fills in show up;
 * draw_background_and_map then makes one frame, and the recorded draw calls are split into the 63
 * background tiles and the map pictures after them. The background offsets are globals that carry
 * over from frame to frame, so the scrolling tests depend on the exact number of frames run
 * before.
 */
#include "game/map_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "game/assets.h"
#include "game/main_loop.h"
#include "game/tile_map.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

// Per-axis speed of a diagonal walk at speed 5, that is 5 divided by the square root of 2.
constexpr double D = 3.53553390593275;
constexpr int Background0 = 101;
constexpr int Background1 = 102;
constexpr int FirstChip = 201;  // chip_images[i] is FirstChip + i
constexpr int BlockPicture = 300;

void start_stage_at(double x, double y) {
    reset_world();
    scene = Scene::Play;
    player.x = x;
    player.y = y;
    bg_images[0] = Background0;
    bg_images[1] = Background1;
    for (int i = 0; i < 8; ++i) chip_images[i] = FirstChip + i;
    breakable_block_image = BlockPicture;
    std::memset(tile_map.floor, FloorCell::Transparent, sizeof tile_map.floor);
}

struct Draw {
    int x, y, handle, transparent;
    bool operator<(const Draw& o) const {
        return std::tie(x, y, handle, transparent) < std::tie(o.x, o.y, o.handle, o.transparent);
    }
    bool operator==(const Draw& o) const = default;
};

std::vector<Draw> draws() {
    std::vector<Draw> out;
    for (const fake::Call& c : fake::calls_named("DrawGraphAt")) {
        out.push_back({int(c.args[0]), int(c.args[1]), int(c.args[2]), int(c.args[3])});
    }
    return out;
}

// Every frame draws the 63 background tiles first, then the map.
constexpr size_t BackgroundTiles = 63;

std::vector<Draw> background_draws() {
    std::vector<Draw> all = draws();
    all.resize(std::min(all.size(), BackgroundTiles));
    return all;
}

// Removes the background from the front of the list after checking that those entries really are
// opaque background tiles, so a map picture drawn too early fails here.
std::vector<Draw> map_draws() {
    std::vector<Draw> all = draws();
    EXPECT_GE(all.size(), BackgroundTiles);
    for (size_t i = 0; i < std::min(all.size(), BackgroundTiles); ++i) {
        EXPECT_TRUE(all[i].handle == Background0 || all[i].handle == Background1);
        EXPECT_EQ(all[i].transparent, 0);
    }
    if (all.size() <= BackgroundTiles) return {};
    return std::vector<Draw>(all.begin() + BackgroundTiles, all.end());
}

// One frame with the player's last velocity; the offsets after it.
double frame_x(double vx) {
    player.vx = vx;
    draw_background_and_map();
    return bg_offset_x;
}

// The offset moves by a fifth of the velocity, against the walk. Beyond -80 it is set to 0, but
// -80 itself is kept; as the tiles repeat every 80 pixels, the step from -80 to 0 shows the same
// picture. The cycle is thus 81 frames for 80 pixels.
TEST(Parallax, WalkingRightStandsStillOneFrameInEightyOne) {
    start_stage_at(400, 400);
    // Without movement the starting offset of 0 already wraps to -80, so the sequences below begin
    // from there.
    EXPECT_EQ(frame_x(0), -80);  // the first frame after a load
    std::vector<double> seen;
    for (int i = 0; i < 82; ++i) seen.push_back(frame_x(5));
    std::vector<double> want = {0};
    for (int step = 1; step <= 80; ++step) want.push_back(-step);
    want.push_back(0);
    EXPECT_EQ(seen, want);
}

// In this direction reaching 0 wraps to -80 at once. Both values look alike, so only one of them
// is ever shown and the cycle is 80 frames, each with a visible step.
TEST(Parallax, WalkingLeftNeverStandsStill) {
    start_stage_at(400, 400);
    frame_x(0);
    std::vector<double> seen;
    for (int i = 0; i < 81; ++i) seen.push_back(frame_x(-5));
    std::vector<double> want;
    for (int step = 79; step >= 1; --step) want.push_back(-step);
    want.push_back(-80);
    want.push_back(-79);
    EXPECT_EQ(seen, want);
}

TEST(Parallax, DiagonalStepsDropTheFractionBeyondTheWrap) {
    start_stage_at(400, 400);
    frame_x(0);
    EXPECT_EQ(frame_x(D), 0);  // -80.707 drops its fraction
    EXPECT_NEAR(frame_x(D), -0.70710678118655, 1e-15);
    std::vector<int> wrap_frames;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame_x(D) == 0) wrap_frames.push_back(frame);
    }
    // 113 steps reach -79.9; the 114th passes -80 and lands exactly on 0.
    EXPECT_EQ(wrap_frames, (std::vector<int>{112, 226}));
}

TEST(Parallax, BackgroundGridIsDrawnAtTheTruncatedOffsets) {
    start_stage_at(400, 400);
    bg_offset_x = -0.5;  // each frame applies the wrap first
    bg_offset_y = -39.5;
    draw_background_and_map();
    std::vector<Draw> got = background_draws();
    ASSERT_EQ(got.size(), 63u);
    // The tiles form 7 rows of 9 at a spacing of 80, row by row, so entry 9 starts the second row
    // and the last lies at (8 * 80, -39 + 6 * 80) = (640, 441). Truncation toward zero turns -0.5
    // into 0 and -39.5 into -39.
    EXPECT_EQ(got.front(), (Draw{0, -39, Background0, 0}));
    EXPECT_EQ(got[1], (Draw{80, -39, Background0, 0}));
    EXPECT_EQ(got[9], (Draw{0, 41, Background0, 0}));
    EXPECT_EQ(got.back(), (Draw{640, 441, Background0, 0}));
}

// Scrolling needs both the Normal state and a scene other than ClearPicture. Where it runs,
// velocities of 5 and -5 move the offsets by -1 and +1; elsewhere the velocity is left without
// effect.
TEST(Parallax, StandsStillUnlessNormalOutsideTheClearPicture) {
    struct Case {
        int8_t state, scene;
        double want_x, want_y;
    };
    const Case cases[] = {
        {PlayerState::Normal, Scene::Play, -41, -19},
        {PlayerState::Normal, Scene::Intro, -41, -19},
        {PlayerState::Normal, Scene::ClearPicture, -40, -20},
        {PlayerState::Hit, Scene::Play, -40, -20},
        {PlayerState::Dead, Scene::GameOver, -40, -20},
        {PlayerState::Reflecting, Scene::Play, -40, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.state) << " " << int(c.scene));
        start_stage_at(400, 400);
        player.state = c.state;
        scene = c.scene;
        bg_offset_x = -40;
        bg_offset_y = -20;
        player.vx = 5;
        player.vy = -5;
        draw_background_and_map();
        EXPECT_EQ(bg_offset_x, c.want_x);
        EXPECT_EQ(bg_offset_y, c.want_y);
    }
}

TEST(Parallax, AnimationChangesPictureEveryFortyOneFramesInEveryScene) {
    for (int8_t in_scene : {Scene::Play, Scene::ClearPicture}) {
        SCOPED_TRACE(int(in_scene));
        start_stage_at(400, 400);
        scene = in_scene;
        // Hit stops the scrolling but not the animation, which has to advance regardless of state
        // and scene.
        player.state = PlayerState::Hit;
        std::vector<int> shown;
        // 124 frames are three spans of 41 and one more, enough to see the switch to the second
        // picture, back to the first, and to the second again.
        for (int frame = 0; frame < 124; ++frame) {
            fake::clear_calls();
            draw_background_and_map();
            std::vector<Draw> tiles = background_draws();
            ASSERT_EQ(tiles.size(), 63u);
            shown.push_back(tiles[0].handle);
            for (const Draw& d : tiles) EXPECT_EQ(d.handle, tiles[0].handle);
        }
        std::vector<int> want(41, Background0);
        want.insert(want.end(), 41, Background1);
        want.insert(want.end(), 41, Background0);
        want.push_back(Background1);
        EXPECT_EQ(shown, want);
    }
}

// The window reaches from 8 columns left to 9 right of the player's cell and from 6 rows above to
// 7 below. At 400 the cell is 10, giving columns 2 to 19 and rows 4 to 17; the end values are
// exclusive. Cells outside the 40 by 40 map are cut off, which far outside it leaves nothing.
TEST(MapWindow, CoversEighteenByFourteenCellsCutToTheMap) {
    struct Case {
        const char* name;
        double x, y;
        int first_column, end_column, first_row, end_row;
    };
    const Case cases[] = {
        {"middle", 400, 400, 2, 20, 4, 18},
        {"inside the cell", 439.9, 419, 2, 20, 4, 18},
        {"top-left corner", 0, 0, 0, 10, 0, 8},
        {"bottom-right corner", 1560, 1560, 31, 40, 33, 40},
        {"beyond the map", 5000, -900, 40, 40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_stage_at(c.x, c.y);
        std::memset(tile_map.floor, 0, sizeof tile_map.floor);
        draw_background_and_map();
        std::vector<Draw> want;
        for (int row = c.first_row; row < c.end_row; ++row) {
            for (int column = c.first_column; column < c.end_column; ++column) {
                want.push_back({int((column * 40 - c.x) + 300), int((row * 40 - c.y) + 220),
                                FirstChip, 1});
            }
        }
        EXPECT_EQ(map_draws(), want);
    }
}

// Floor values 0 to 7 pick a chip and the others tried here draw nothing. A block picture appears
// only for DrawnBlock; it comes after the floor and does not depend on the floor having one.
TEST(MapWindow, CellPicturesByFloorAndBlockValue) {
    struct Case {
        int8_t floor, block;
        std::vector<int> handles;
    };
    const Case cases[] = {
        {0, 0, {FirstChip}},
        {7, 0, {FirstChip + 7}},
        {FloorCell::ArrowLeft, 0, {FirstChip + 3}},
        {FloorCell::Transparent, 0, {}},
        {8, 0, {}},
        {10, 0, {}},
        {-1, 0, {}},
        {5, 1, {FirstChip + 5}},
        {5, -2, {FirstChip + 5}},
        {5, BlockCell::DrawnBlock, {FirstChip + 5, BlockPicture}},
        {FloorCell::Transparent, BlockCell::DrawnBlock, {BlockPicture}},
        {8, BlockCell::DrawnBlock, {BlockPicture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.floor) << " / " << int(c.block));
        start_stage_at(400, 400);
        tile_map.floor[11][12] = c.floor;
        tile_map.block[11][12] = c.block;
        draw_background_and_map();
        std::vector<Draw> want;
        // Row 11, column 12 against a player at (400, 400): 480 - 400 + 300 = 380 and 440 - 400 +
        // 220 = 260.
        for (int handle : c.handles) want.push_back({380, 260, handle, 1});
        EXPECT_EQ(map_draws(), want);
    }
}

// A player at 300.5 puts the cell at -0.5, which becomes 0 where rounding down would give -1.
// Likewise -39.5 becomes -39, and 39.75 becomes 39.
TEST(MapWindow, ScreenPositionsTruncateTowardZero) {
    struct Case {
        double player_x, player_y;
        int want_x, want_y;
    };
    // The cell at column 0, row 0 against the player's position.
    const Case cases[] = {
        {300.5, 220.5, 0, 0},
        {339.5, 259.5, -39, -39},
        {260.25, 180.75, 39, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player_x << ", " << c.player_y);
        start_stage_at(c.player_x, c.player_y);
        tile_map.floor[0][0] = 1;
        draw_background_and_map();
        EXPECT_EQ(map_draws(), (std::vector<Draw>{{c.want_x, c.want_y, FirstChip + 1, 1}}));
    }
}

TEST(MapView, TheBackgroundLiesUnderTheMap) {
    start_stage_at(400, 400);
    tile_map.floor[10][10] = 0;
    draw_background_and_map();
    std::vector<Draw> all = draws();
    ASSERT_EQ(all.size(), 64u);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(all[i].handle, Background0);
    // The single filled cell has to be the last of the 64 draws; an earlier place would let
    // background tiles cover it.
    EXPECT_EQ(all.back(), (Draw{300, 220, FirstChip, 1}));
}

}  // namespace
