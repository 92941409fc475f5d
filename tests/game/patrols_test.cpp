/*
 * Checks how horizontal and vertical patrols walk, turn and touch the player. A case starts from a
 * fresh world, puts walls or arrows near one patrol, steps it through its own handler or through
 * update_draw_enemies, and compares where it ends and which way it faces. The expected numbers
 * rest on cells of 40 pixels and a box whose far edge lies 39 pixels past its position. The map
 * and the player are globals, so a case has to call fresh_world before it sets a cell or a player
 * field.
 */
#include "game/patrols.h"

#include <gtest/gtest.h>

#include "game/assets.h"
#include "game/enemies.h"
#include "game/lists.h"
#include "game/records.h"
#include "game/tile_map.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

// The patrol runs along row 5 or column 5 of the map; the player stands far off unless moved.
constexpr double Lane = 200;

// Table loops call this for each row on top of SetUp, so that a wall, a patrol or a hit player
// from one row does not reach the next. The player waits at 1200 on both axes, 1000 pixels from
// the lane, which keeps touches out of the tests about walking.
void fresh_world() {
    reset_world();
    init_game();
    player.x = player.y = 1200;
    player.state = PlayerState::Normal;
    player.item = ItemKind::None;
}

bool horizontal(int8_t dir) { return dir == Direction::Left || dir == Direction::Right; }

// The type selects the handler and the moving coordinate, so it is derived from the direction:
// Left or Right puts along in x and the lane in y, Up or Down the reverse. Tests that need an
// unusual type, direction or state overwrite that field on the returned actor.
Actor* add_patrol(int8_t dir, double along, double speed) {
    Actor* a = push_enemy();
    a->type = horizontal(dir) ? ActorType::PatrolHorizontal : ActorType::PatrolVertical;
    a->x = horizontal(dir) ? along : Lane;
    a->y = horizontal(dir) ? Lane : along;
    a->speed = speed;
    a->dir = dir;
    a->state = ActorState::Active;
    return a;
}

double along(const Actor* a) { return a->type == ActorType::PatrolHorizontal ? a->x : a->y; }
double across(const Actor* a) { return a->type == ActorType::PatrolHorizontal ? a->y : a->x; }

// A cell of the patrol's lane (row 5 or column 5), in the block or the floor layer.
int8_t& lane_cell(bool block_layer, int8_t dir, int cell) {
    // For a horizontal lane the cell number is a column of row 5, for a vertical one it is a row
    // of column 5. The result is a reference into the global map, so assigning to it changes the
    // map.
    int row = horizontal(dir) ? 5 : cell;
    int column = horizontal(dir) ? cell : 5;
    return block_layer ? tile_map.block[row][column] : tile_map.floor[row][column];
}

// Picks the handler by the actor's current type and steps this one patrol, without a pass of
// update_draw_enemies over the enemies.
void run(Actor* a) { update_handler_by_type[a->type](a); }

int8_t opposite(int8_t dir) {
    switch (dir) {
        case Direction::Left: return Direction::Right;
        case Direction::Right: return Direction::Left;
        case Direction::Up: return Direction::Down;
        default: return Direction::Up;
    }
}

// The floor arrow pointing the given way.
int8_t arrow(int8_t dir) {
    switch (dir) {
        case Direction::Up: return FloorCell::ArrowUp;
        case Direction::Down: return FloorCell::ArrowDown;
        case Direction::Left: return FloorCell::ArrowLeft;
        default: return FloorCell::ArrowRight;
    }
}

class Patrols : public testing::Test {
protected:
    void SetUp() override { fresh_world(); }
    void TearDown() override { reset_world(); }
};

// The step is taken first, then the cell under the leading edge is looked up. Right from 200 at
// speed 2 gives 202, whose far edge 241 is in column 6; a wall there puts the patrol back to 200
// and reverses it. Left from 201 at speed 3 gives 198, in column 4, and a wall there snaps it to
// 200, not to the 201 it came from.
TEST_F(Patrols, OneStepThenTheLeadingCornersCellTurnsItFlushAgainstTheWall) {
    struct Case {
        int8_t dir;
        double start, speed;
        int wall_cell;  // -1: none
        double end;
        bool turns;
    } cases[] = {
        {Direction::Left, 200, 2, 4, 200, true},
        {Direction::Left, 200, 2, -1, 198, false},
        {Direction::Left, 200, 2, 3, 198, false},
        {Direction::Right, 200, 2, 6, 200, true},
        {Direction::Right, 200, 2, -1, 202, false},
        {Direction::Right, 200, 0.5, 6, 200.5, false},  // far edge 239.5, still column 5
        {Direction::Right, 200, 1, 6, 200, true},
        {Direction::Left, 205, 3, 4, 202, false},
        {Direction::Left, 201, 3, 4, 200, true},
        {Direction::Right, 200, 40, 7, 240, false},   // a whole cell in one step
        {Direction::Right, 200, 40, 6, 200, true},
    };
    // The second pass repeats the rows on the vertical axis, with Left becoming Up and Right
    // becoming Down, so both types are held to the same arithmetic.
    for (int8_t swap : {0, 1}) {
        for (const Case& c : cases) {
            int8_t dir = c.dir;
            if (swap) dir = dir == Direction::Left ? Direction::Up : Direction::Down;
            SCOPED_TRACE(testing::Message() << "dir " << int(dir) << " from " << c.start
                                            << " speed " << c.speed);
            fresh_world();
            if (c.wall_cell >= 0) lane_cell(true, dir, c.wall_cell) = 1;
            Actor* a = add_patrol(dir, c.start, c.speed);
            run(a);
            EXPECT_DOUBLE_EQ(along(a), c.end);
            EXPECT_EQ(across(a), Lane);
            EXPECT_EQ(a->dir, c.turns ? opposite(dir) : dir);
        }
    }
}

TEST_F(Patrols, OnlyTheArrowAgainstTheMotionTurnsIt) {
    for (int8_t dir : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
        for (int8_t points : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
            SCOPED_TRACE(testing::Message() << "dir " << int(dir) << " arrow " << int(points));
            fresh_world();
            // At 200 the patrol fills cell 5 exactly, so a step of 2 brings its leading edge into
            // cell 6 going Right or Down and into cell 4 going Left or Up.
            bool forward = dir == Direction::Right || dir == Direction::Down;
            lane_cell(false, dir, forward ? 6 : 4) = arrow(points);
            Actor* a = add_patrol(dir, 200, 2);
            run(a);
            // Of the 16 pairs only the four with opposed directions turn. An arrow that points
            // along the motion or sideways is walked over, and the full step of 2 stands.
            bool turns = points == opposite(dir);
            EXPECT_EQ(a->dir, turns ? opposite(dir) : dir);
            EXPECT_DOUBLE_EQ(along(a), turns ? 200 : (forward ? 202 : 198));
        }
    }
}

TEST_F(Patrols, OnlyTheOneLeadingCornerIsLookedAt) {
    // Off its lane by 10 pixels, the box also covers the next row or column; a wall there
    // does not stop it, one under the corner does.
    struct Case {
        int8_t dir;
        int row, column;
        bool turns;
    } cases[] = {
        {Direction::Right, 6, 6, false},
        {Direction::Right, 5, 6, true},
        {Direction::Left, 6, 4, false},
        {Direction::Down, 6, 6, false},
        {Direction::Down, 6, 5, true},
        {Direction::Up, 4, 6, false},
    };
    // Shifted by 10, the box spans 210 to 249 across its lane and so lies in cells 5 and 6, while
    // the corner that counts is at 210, in cell 5. Moving Right it is at (241, 210), so a wall at
    // row 5, column 6 turns the patrol and one at row 6, column 6 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << int(c.dir) << " wall " << c.row << ","
                                        << c.column);
        fresh_world();
        tile_map.block[c.row][c.column] = 1;
        Actor* a = add_patrol(c.dir, 200, 2);
        (horizontal(c.dir) ? a->y : a->x) += 10;
        run(a);
        EXPECT_EQ(a->dir, c.turns ? opposite(c.dir) : c.dir);
    }
}

// Cells run from 0 to 39, and an index outside them turns the patrol as a wall does. Right from
// 1500 at speed 1000 puts the far edge at 2539, column 63, so it snaps to 62 * 40 = 2480. Left
// from 40 at speed 500 gives -460, which truncates to column -11 and snaps to -10 * 40 = -400.
TEST_F(Patrols, TheEdgeOfTheMapTurnsItAndNothingOutsideIsRead) {
    struct Case {
        int8_t dir;
        double start, speed, end;
        bool turns;
    } cases[] = {
        {Direction::Left, 0, 3, -3, false},  // truncated toward zero, -3 is still column 0
        {Direction::Left, 0, 40, 0, true},
        {Direction::Up, 0, 40, 0, true},
        {Direction::Right, 1560, 3, 1560, true},
        {Direction::Down, 1560, 3, 1560, true},
        // Faster than a cell a frame: the corner lands far outside and snaps next to that cell.
        {Direction::Right, 1500, 1000, 2480, true},
        {Direction::Left, 40, 500, -400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << int(c.dir) << " from " << c.start);
        fresh_world();
        Actor* a = add_patrol(c.dir, c.start, c.speed);
        run(a);
        EXPECT_DOUBLE_EQ(along(a), c.end);
        EXPECT_EQ(a->dir, c.turns ? opposite(c.dir) : c.dir);
    }
}

TEST_F(Patrols, ADirectionNotItsOwnStandsStillYetStillTouches) {
    struct Case {
        int8_t type, dir;
    } cases[] = {
        {ActorType::PatrolHorizontal, Direction::Up},
        {ActorType::PatrolHorizontal, Direction::Random},
        {ActorType::PatrolVertical, Direction::Left},
        {ActorType::PatrolVertical, 0},
    };
    for (const Case& c : cases) {
        // A held item equal to the patrol's type defeats it, so each row runs once empty-handed,
        // where the player is hit, and once with the matching item, where the patrol starts dying.
        for (int8_t held : {ItemKind::None, c.type}) {
            SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " dir " << int(c.dir)
                                            << " held " << int(held));
            fresh_world();
            player.x = player.y = Lane;
            player.item = held;
            Actor* a = add_patrol(Direction::Left, Lane + 10, 5);
            // The type and direction are replaced only after add_patrol has placed the actor, so
            // it stays at x 210, y 200 whichever type the row asks for, 10 pixels from the player
            // and well within touch.
            a->type = c.type;
            a->dir = c.dir;
            update_draw_enemies();
            EXPECT_EQ(a->x, Lane + 10);
            EXPECT_EQ(a->y, Lane);
            EXPECT_EQ(a->dir, c.dir);
            bool defeats = held == c.type;
            EXPECT_EQ(a->state, defeats ? ActorState::Dying : ActorState::Active);
            EXPECT_EQ(player.state, defeats ? PlayerState::Normal : PlayerState::Hit);
        }
    }
}

TEST_F(Patrols, TheTouchIsJudgedFromWhereThePatrolStoodBeforeItsStep) {
    // Centres 26 apart; the step brings it to 24, which counts only from the next frame.
    player.x = 300;
    player.y = Lane;
    Actor* a = add_patrol(Direction::Right, 274, 2);
    // The first pass sees 300 - 274 = 26 and lets the player be, then steps the patrol to 276. The
    // second pass sees 24 and hits. If the step came before the touch, the hit would already show
    // after the first pass.
    update_draw_enemies();
    EXPECT_EQ(player.state, PlayerState::Normal);
    EXPECT_DOUBLE_EQ(a->x, 276);
    update_draw_enemies();
    EXPECT_EQ(player.state, PlayerState::Hit);
}

TEST_F(Patrols, TheyWalkAndTurnWhateverTheirOwnAndThePlayersState) {
    struct Case {
        int8_t patrol_state, player_state;
    } cases[] = {
        {ActorState::Dying, PlayerState::Normal},
        {ActorState::Dying, PlayerState::Hit},
        {ActorState::Active, PlayerState::Hit},
        {ActorState::Active, PlayerState::Dead},
    };
    // In each row the patrol is dying or the player is not Normal, so the overlap must leave the
    // player's state as it was while the walking goes on.
    for (const Case& c : cases) {
        for (int8_t dir : {Direction::Left, Direction::Up}) {
            SCOPED_TRACE(testing::Message() << "patrol " << int(c.patrol_state) << " player "
                                            << int(c.player_state) << " dir " << int(dir));
            fresh_world();
            player.state = c.player_state;
            player.x = player.y = Lane;  // on it: a touch would show
            lane_cell(true, dir, 3) = 1;
            Actor* a = add_patrol(dir, 200, 30);
            a->state = c.patrol_state;
            update_draw_enemies();  // 170, still free
            update_draw_enemies();  // 140 reaches column 3: back to 160, turned
            EXPECT_DOUBLE_EQ(along(a), 160);
            EXPECT_EQ(a->dir, opposite(dir));
            EXPECT_EQ(player.state, c.player_state);
        }
    }
}

}  // namespace
