/*
 * Checks how a one-cell box is pushed out of blocking map cells after a move, for the player and
 * for other actors. Each table row gives the start, the attempted end, the blocked cells and the
 * exact position and velocity expected; one loop builds the world from the row, runs the matching
 * resolver and compares. Two smaller tests cover which object the actor resolver changes and how a
 * position becomes cell indices.
 */
#include "game/collision.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/tile_map.h"
#include "tests/support/world.h"

namespace {

// 5 divided by the square root of 2, so a diagonal step is as long as the straight 5-pixel player
// moves such as 75 to 80.
constexpr double D = 3.53553390593275;  // the player's diagonal step on each axis
// Velocities the mover had before the call, so that an axis the resolver leaves alone shows.
constexpr double Kx = 11.0;
constexpr double Ky = 13.0;
// No actor case has a negative speed, so this value also selects which resolver the loop calls.
constexpr double PlayerT = -1;  // "speed" of a case resolved as the player

// Row comes first, as in tile_map.block: {1, 3} blocks the cell whose corner is x = 120, y = 40.
struct Cell {
    int row, column;
    int8_t value = 1;
};

struct Case {
    const char* name;
    // A slide needs an overlap strictly below the threshold: with 4.0 pixels, speeds 3 and 4 leave
    // y at 155, while 4.5 moves it to 160.
    double speed;  // PlayerT, or the actor's speed (its threshold T)
    double prev_x, prev_y, x, y;
    std::vector<Cell> blocking;
    // A stopped straight move expects velocity 0 on its axis. A stopped diagonal expects the
    // snapped position minus the previous one: x from 44 to 40 gives -4, y from 46 to 80 gives 34.
    double want_x, want_y, want_vx, want_vy;
};

// Overlap is counted to 39 pixels past the corner: at y = 154 it is 120 + 39 - 154 = 5 with row 3,
// at y = 125.5 it is 125.5 + 39 - 160 = 4.5 with row 4. When both rows block, the first decides,
// so y = 122 stays put although it overlaps row 4 by just 1.
const Case cases[] = {
    {"no move, even overlapping a block", PlayerT, 75, 40, 75, 40, {{1, 2}}, 75, 40, Kx, Ky},
    {"x = 80 lies in column 2 alone", PlayerT, 75, 40, 80, 40, {{1, 3}}, 80, 40, Kx, Ky},
    {"x = 80.5 lies in column 2 alone", PlayerT, 75.5, 40, 80.5, 40, {{1, 3}}, 80.5, 40, Kx, Ky},
    {"x = 81 reaches column 3", PlayerT, 76, 40, 81, 40, {{1, 3}}, 80, 40, 0, Ky},
    {"any non-zero value blocks", PlayerT, 76, 40, 81, 40, {{1, 3, -3}}, 80, 40, 0, Ky},

    {"first cell, overlap 5.0: no slide", PlayerT, 77, 154, 82, 154, {{3, 3}}, 80, 154, 0, Ky},
    {"first cell, overlap 4.5: slide", PlayerT, 77, 154.5, 82, 154.5, {{3, 3}}, 80, 160, 0, Ky},
    {"second cell, overlap 4.5: slide", PlayerT, 77, 125.5, 82, 125.5, {{4, 3}}, 80, 120, 0, Ky},
    {"second cell, overlap 5.0: no slide", PlayerT, 77, 126, 82, 126, {{4, 3}}, 80, 126, 0, Ky},
    {"actor speed 3, overlap 4.0", 3, 77, 155, 82, 155, {{3, 3}}, 80, 155, 0, Ky},
    {"actor speed 4, overlap 4.0", 4, 77, 155, 82, 155, {{3, 3}}, 80, 155, 0, Ky},
    {"actor speed 4.5, overlap 4.0", 4.5, 77, 155, 82, 155, {{3, 3}}, 80, 160, 0, Ky},
    {"one row, player never slides", PlayerT, 77, 120, 82, 120, {{3, 3}}, 80, 120, 0, Ky},
    {"one row, actor speed 39", 39, 77, 120, 82, 120, {{3, 3}}, 80, 120, 0, Ky},
    {"one row, actor speed 39.5", 39.5, 77, 120, 82, 120, {{3, 3}}, 80, 160, 0, Ky},

    {"flat wall right, y = 122", PlayerT, 77, 122, 82, 122, {{3, 3}, {4, 3}}, 80, 122, 0, Ky},
    {"flat wall right, y = 158", PlayerT, 77, 158, 82, 158, {{3, 3}, {4, 3}}, 80, 160, 0, Ky},
    {"lone lower cell, y = 122", PlayerT, 77, 122, 82, 122, {{4, 3}}, 80, 120, 0, Ky},
    {"flat wall down, x = 122", PlayerT, 122, 77, 122, 82, {{3, 3}, {3, 4}}, 122, 80, Kx, 0},
    {"flat wall down, x = 158", PlayerT, 158, 77, 158, 82, {{3, 3}, {3, 4}}, 160, 80, Kx, 0},
    {"flat wall up, x = 158", PlayerT, 158, 83, 158, 78, {{1, 3}, {1, 4}}, 160, 80, Kx, 0},
    {"flat wall up, x = 122", PlayerT, 122, 83, 122, 78, {{1, 3}, {1, 4}}, 122, 80, Kx, 0},
    {"wall left", PlayerT, 83, 40, 78, 40, {{1, 1}}, 80, 40, 0, Ky},

    {"down-right side entry from (40, 40)", PlayerT, 40, 40, 40 + D, 40 + D, {{2, 2}},
     40, 40 + D, 0, Ky},
    {"down-left side entry", PlayerT, 80, 40, 80 - D, 40 + D, {{2, 1}}, 80, 40 + D, 0, Ky},
    {"up-right side entry", PlayerT, 40, 80, 40 + D, 80 - D, {{1, 2}}, 40, 80 - D, 0, Ky},
    {"up-left side entry", PlayerT, 80, 80, 80 - D, 80 - D, {{1, 1}}, 80, 80 - D, 0, Ky},
    {"inner corner", PlayerT, 40, 40, 40 + D, 40 + D, {{2, 2}, {2, 1}, {1, 2}}, 40, 40, 0, 0},
    {"two blocks meeting at a corner", PlayerT, 40, 40, 40 + D, 40 + D, {{2, 1}, {1, 2}},
     40 + D, 40, Kx, 0},
    {"leading cell free, column cell blocks", PlayerT, 40, 40, 40 + D, 40 + D, {{1, 2}},
     40, 40 + D, 0, Ky},
    {"gliding along a wall: edge entry, d = 79", PlayerT, 41, 40, 41 + D, 40 + D,
     {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, 41 + D, 40, Kx, 0},
    {"down-right grazing a lone block: edge entry", PlayerT, 41, 40, 41 + D, 40 + D, {{2, 2}},
     41 + D, 40, Kx, 0},
    {"down-left grazing a lone block: edge entry", PlayerT, 79, 40, 79 - D, 40 + D, {{2, 1}},
     79 - D, 40, Kx, 0},
    {"slope k = 8: edge entry", 9, 44, 40, 45, 48, {{2, 2}}, 45, 40, Kx, 0},
    {"the same move with k = 1: side entry", PlayerT, 44, 40, 45, 48, {{2, 2}}, 40, 48, -4, Ky},
    {"d on the excluded upper bound: edge entry", PlayerT, 45, 46, 40, 41, {{1, 1}},
     40, 80, Kx, 34},
    {"edge entry, horizontal neighbour blocks too", PlayerT, 41, 40, 41 + D, 40 + D,
     {{2, 2}, {1, 2}, {2, 1}}, 40, 40, -1, 0},

    {"straight snap half a pixel behind the start", PlayerT, 40.5, 40, 45.5, 40, {{1, 2}},
     40, 40, 0, Ky},
    {"diagonal snap behind the start", PlayerT, 40.5, 40.5, 44, 44, {{1, 2}, {2, 2}},
     40, 44, -0.5, Ky},
    {"already overlapping: a whole cell back", PlayerT, 75, 40, 80, 40, {{1, 2}}, 40, 40, 0, Ky},
    {"a step of a whole cell passes a wall", 80, 40, 40, 120, 40, {{1, 2}}, 120, 40, Kx, Ky},

    {"outside the map blocks: right edge", PlayerT, 1560, 400, 1565, 400, {}, 1560, 400, 0, Ky},
    {"outside the map blocks: bottom edge", PlayerT, 400, 1560, 400, 1565, {}, 400, 1560, Kx, 0},
    {"outside the map blocks: left edge", PlayerT, -36, 400, -41, 400, {}, 0, 400, 0, Ky},
    {"outside the map blocks: corner", PlayerT, 1560, 1560, 1560 + D, 1560 + D, {},
     1560, 1560, 0, 0},
};

TEST(Collision, EdgeCases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        for (const Cell& cell : c.blocking) tile_map.block[cell.row][cell.column] = cell.value;
        // Copied after the blocks are set, so the final comparison shows only what the resolver
        // itself wrote.
        TileMap map_before = tile_map;

        Actor actor{};
        Actor* a = c.speed == PlayerT ? &player : &actor;
        a->prev_x = c.prev_x;
        a->prev_y = c.prev_y;
        a->x = c.x;
        a->y = c.y;
        a->vx = Kx;
        a->vy = Ky;
        // For the player this stores -1, yet the rows still expect a slide at 4.5, so its
        // threshold must not come from this field.
        a->speed = c.speed;
        if (a == &player) {
            resolve_player_collision();
        } else {
            resolve_actor_collision(a);
        }

        EXPECT_EQ(a->x, c.want_x);
        EXPECT_EQ(a->y, c.want_y);
        EXPECT_EQ(a->vx, c.want_vx);
        EXPECT_EQ(a->vy, c.want_vy);
        EXPECT_EQ(a->prev_x, c.prev_x);
        EXPECT_EQ(a->prev_y, c.prev_y);
        EXPECT_EQ(0, std::memcmp(&map_before, &tile_map, sizeof tile_map));
    }
}

// Both objects end at 82, where 82 + 39 = 121 reaches blocked column 3. A resolver that also
// handled the global player would pull it back to 80.
TEST(Collision, ActorResolverLeavesThePlayerAlone) {
    reset_world();
    tile_map.block[1][3] = 1;
    player.prev_x = 77;
    player.x = 82;
    player.prev_y = player.y = 40;
    Actor actor{};
    actor.prev_x = 77;
    actor.x = 82;
    actor.prev_y = actor.y = 40;
    actor.speed = 3;
    resolve_actor_collision(&actor);
    EXPECT_EQ(actor.x, 80);
    EXPECT_EQ(player.x, 82);
}

// The second index of each pair belongs to the point 39 pixels on: 80.5 stays in column 2 (119.5 /
// 40), 81 reaches column 3 (120 / 40). Rounding down instead would put -39 in column -1, not 0.
TEST(Collision, BoxCellsTruncateTowardZero) {
    struct Probe {
        double x, y;
        BoxCells want;
    };
    const Probe probes[] = {
        {80, 80, {2, 2, 2, 2}},
        {80.5, 120.999, {2, 2, 3, 3}},
        {81, 121, {2, 3, 3, 4}},
        {-39, -0.5, {0, 0, 0, 0}},
        {-40, -41, {-1, 0, -1, 0}},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        BoxCells got = box_cells(p.x, p.y);
        EXPECT_EQ(got.c0, p.want.c0);
        EXPECT_EQ(got.c1, p.want.c1);
        EXPECT_EQ(got.r0, p.want.r0);
        EXPECT_EQ(got.r1, p.want.r1);
    }
}

}  // namespace
