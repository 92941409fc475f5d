/*
 * Drives enemies of the types Wanderer and Bouncer through update_draw_enemies, one call per
 * frame, and checks position, direction, step count and player state afterwards. Each case starts
 * from fresh_world, with the player far off and a known seed, and then places its own walls and
 * enemies. Directions are random, so expected ones are read ahead by upcoming_directions from the
 * generator the enemies share; one draw too many shifts all that follow. Cells and enemy boxes are
 * 40 wide, and tile_map.block is indexed by row, then column.
 */
#include "game/wanderer_bouncer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/assets.h"
#include "game/enemies.h"
#include "game/lists.h"
#include "game/random.h"
#include "game/records.h"
#include "game/tile_map.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

constexpr double Home = 400;  // corner of cell (10, 10)
constexpr uint32_t Seed = 12345;

void fresh_world() {
    reset_world();
    init_game();
    // Seeding after init_game keeps anything drawn there from shifting the sequence.
    seed_random(Seed);
    // 2000 lies beyond the map, which ends at 1600, yet within the default range given by
    // add_enemy: the wanderer acts, but nobody is touched.
    player.x = player.y = 2000;
    player.state = PlayerState::Normal;
    player.item = ItemKind::None;
}

Actor* add_enemy(int8_t type, int8_t dir, double x = Home, double y = Home, double speed = 3) {
    Actor* a = push_enemy();
    a->type = type;
    a->x = x;
    a->y = y;
    a->speed = speed;
    // Wide enough to take in the player's default place, about 2263 from Home, so range plays no
    // part unless a test lowers it.
    a->range = 10000;
    a->dir = dir;
    a->state = ActorState::Active;
    return a;
}

// The wanderer keeps its count of active frames in anim_base. Returning a reference lets a test
// set the count as well as read it.
int8_t& step_count(Actor* wanderer) { return wanderer->anim_base; }

// The directions the generator will give from `seed` on, without disturbing the game's own.
std::vector<int8_t> upcoming_directions(uint32_t seed, int n) {
    seed_random(seed);
    std::vector<int8_t> out;
    for (int i = 0; i < n; ++i) out.push_back(random_direction());
    // Seeding again rewinds the generator to the start of `seed`, so the game's next draw is
    // out[0]. The position it had before the call is not kept.
    seed_random(seed);
    return out;
}

// A seed whose next direction is `wanted`, to make a turn draw the wall's way again.
uint32_t seed_drawing_first(int8_t wanted) {
    // The search has no upper end, so `wanted` must be a direction that random_direction can give.
    for (uint32_t seed = 1;; ++seed) {
        if (upcoming_directions(seed, 1)[0] == wanted) return seed;
    }
}

struct Step {
    double dx, dy;
};
// y grows downwards, so Up is negative. Whatever is not Up, Down or Left counts as Right, so pass
// only one of the four straight directions.
Step step_of(int8_t dir, double speed) {
    switch (dir) {
        case Direction::Up: return {0, -speed};
        case Direction::Down: return {0, speed};
        case Direction::Left: return {-speed, 0};
        default: return {speed, 0};
    }
}

constexpr int8_t straight_dirs[] = {Direction::Up, Direction::Down, Direction::Left,
                                    Direction::Right};

class WandererBouncer : public testing::Test {
protected:
    void SetUp() override { fresh_world(); }
    void TearDown() override { reset_world(); }
};

// The limit is inclusive: at 100 the wanderer acts, at 100.0001 it does not. The distance is taken
// before the step, since 3 to the left of a player 100 below would already make it about 100.04.
TEST_F(WandererBouncer, TheWandererActsOnlyWithinItsRangeOnAPlayerInPlay) {
    struct Case {
        int8_t player_state;
        double distance;
        bool acts;
        int8_t player_state_after;
    } cases[] = {
        {PlayerState::Normal, 100, true, PlayerState::Normal},
        {PlayerState::Normal, 100.0001, false, PlayerState::Normal},
        {PlayerState::Reflecting, 60, true, PlayerState::Reflecting},
        {PlayerState::Hit, 60, false, PlayerState::Hit},
        {PlayerState::Dead, 60, false, PlayerState::Dead},
        {PlayerState::Normal, 20, true, PlayerState::Hit},  // touched, and it moves on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << int(c.player_state) << " at "
                                        << c.distance);
        fresh_world();
        player.state = c.player_state;
        player.x = Home;
        player.y = Home + c.distance;
        Actor* a = add_enemy(ActorType::Wanderer, Direction::Left);
        a->range = 100;
        update_draw_enemies();
        EXPECT_DOUBLE_EQ(a->x, c.acts ? Home - 3 : Home);
        EXPECT_EQ(step_count(a), c.acts ? 1 : 0);
        EXPECT_EQ(player.state, c.player_state_after);
    }
}

// The first update replaces Direction::Random with a drawn direction and leaves the position
// alone. For the wanderer that frame still adds to the step count; the bouncer leaves the field at
// 0.
TEST_F(WandererBouncer, ARandomDirectionIsDrawnWithoutAMove) {
    for (int8_t type : {ActorType::Wanderer, ActorType::Bouncer}) {
        SCOPED_TRACE(testing::Message() << "type " << int(type));
        fresh_world();
        int8_t first = upcoming_directions(Seed, 1)[0];
        Actor* a = add_enemy(type, Direction::Random);
        update_draw_enemies();
        EXPECT_EQ(a->dir, first);
        EXPECT_EQ(a->x, Home);
        EXPECT_EQ(a->y, Home);
        EXPECT_EQ(step_count(a), type == ActorType::Wanderer ? 1 : 0);  // the frame counts
    }
}

// Draws fall on active frames 10, 20 and 30, so three are read ahead for 35 frames. The five
// updates with the player Hit must not count, or the first draw would come on frame 5.
TEST_F(WandererBouncer, TheWandererDrawsANewDirectionOnEveryTenthActiveFrame) {
    std::vector<int8_t> draws = upcoming_directions(Seed, 3);
    Actor* a = add_enemy(ActorType::Wanderer, Direction::Right, 800, 800, 1);
    player.x = player.y = 800;
    player.state = PlayerState::Hit;  // out of play: these frames do not count
    for (int frame = 0; frame < 5; ++frame) update_draw_enemies();
    player.state = PlayerState::Normal;
    // 600 to the side is within range and too far to be touched in 35 steps of 1.
    player.x = 200;
    int8_t dir = Direction::Right;
    for (int frame = 1; frame <= 35; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        double x = a->x, y = a->y;
        update_draw_enemies();
        Step s = step_of(dir, 1);
        EXPECT_DOUBLE_EQ(a->x, x + s.dx);
        EXPECT_DOUBLE_EQ(a->y, y + s.dy);
        // Taken over after the position checks, because the tenth frame still moves the old way.
        // Frame 10 uses draws[0] and frame 20 uses draws[1].
        if (frame % 10 == 0) dir = draws[frame / 10 - 1];
        EXPECT_EQ(a->dir, dir);
        EXPECT_EQ(step_count(a), frame % 10);
    }
}

// A blocked wanderer draws until it gets a direction other than the wall's. The frame then counts
// as usual, so 5 becomes 6, and a 9 completes the ten and brings one more draw. A block going up
// sets the count to 0 first, so there even a 9 ends as 1, without that draw.
TEST_F(WandererBouncer, ABlockedWandererTurnsAwayFromTheWall) {
    struct Case {
        int8_t dir;
        int8_t count_before, count_after;
    } cases[] = {
        {Direction::Up, 5, 1},  // blocked going up, the count starts again
        {Direction::Up, 9, 1},
        {Direction::Down, 5, 6},
        {Direction::Left, 0, 1},
        {Direction::Right, 9, 0},  // and the tenth frame draws once more
        {Direction::Left, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << int(c.dir) << " count "
                                        << int(c.count_before));
        fresh_world();
        uint32_t seed = seed_drawing_first(c.dir);  // the first draw is the wall's way again
        // Forty leave room for a run of repeats and the tenth-frame draw. The call also rewinds
        // the generator, so it has to come before the update.
        std::vector<int8_t> draws = upcoming_directions(seed, 40);
        Step s = step_of(c.dir, 1);
        // A step of 1 serves as a cell offset: Up walls row 9, column 10, and Right walls row 10,
        // column 11.
        tile_map.block[10 + int(s.dy)][10 + int(s.dx)] = 1;
        Actor* a = add_enemy(ActorType::Wanderer, c.dir);
        step_count(a) = c.count_before;
        update_draw_enemies();

        EXPECT_EQ(a->x, Home);
        EXPECT_EQ(a->y, Home);
        // `used` counts the draws the wanderer should take. Blocked going Right with draws Right,
        // Right, Up, Left, it ends at 3 and Up is expected. On a tenth frame Left is expected
        // instead and `used` becomes 4, so the generator must give draws[4] next.
        size_t used = 1;
        while (draws[used - 1] == c.dir) ++used;
        int8_t expected = draws[used - 1];
        if (c.count_after == 0) expected = draws[used++];
        EXPECT_EQ(a->dir, expected);
        // The extra draw of a tenth frame may give the wall's way again, so nothing is asked of it
        // here.
        if (c.count_after != 0) {
            EXPECT_NE(a->dir, c.dir);
        }
        EXPECT_EQ(step_count(a), c.count_after);
        EXPECT_EQ(random_direction(), draws[used]);  // no draw more, none fewer
    }
}

// At 20 past a corner the box covers 420 to 460 and lies across cells 10 and 11. Walls in 9 and 12
// are beside its path and must not stop it. One wall is tried at a time, so looking at a single
// corner would not be enough.
TEST_F(WandererBouncer, EitherCellUnderTheLeadingEdgeStopsBothKinds) {
    // The box straddles two rows or columns across its way; it starts flush with the cells
    // ahead, so a wall there sends it back to where it stood.
    for (int8_t type : {ActorType::Wanderer, ActorType::Bouncer}) {
        for (int8_t dir : straight_dirs) {
            Step s = step_of(dir, 1);
            bool vertical = s.dx == 0;
            // The row or column next to cell 10 on the way: 9 for Up and Left, 11 for Down and
            // Right.
            int ahead = 10 + int(vertical ? s.dy : s.dx);
            for (int side : {9, 10, 11, 12}) {
                SCOPED_TRACE(testing::Message() << "type " << int(type) << " dir " << int(dir)
                                                << " side " << side);
                fresh_world();
                if (vertical) {
                    tile_map.block[ahead][side] = 1;
                } else {
                    tile_map.block[side][ahead] = 1;
                }
                double x = vertical ? Home + 20 : Home;
                double y = vertical ? Home : Home + 20;
                Actor* a = add_enemy(type, dir, x, y);
                update_draw_enemies();
                bool blocked = side == 10 || side == 11;
                // s is a step of one unit while add_enemy's default speed is 3, hence the factor.
                EXPECT_DOUBLE_EQ(a->x, blocked ? x : x + 3 * s.dx);
                EXPECT_DOUBLE_EQ(a->y, blocked ? y : y + 3 * s.dy);
                if (!blocked) {
                    EXPECT_EQ(a->dir, dir);
                } else if (type == ActorType::Wanderer) {
                    // Only the wanderer has to turn; the bouncer draws once and may get the same
                    // way again.
                    EXPECT_NE(a->dir, dir);
                }
            }
        }
    }
}

// From 405 the step right gives 408 and a far edge of 448, in column 11, which begins at 440; the
// box goes back to 440 - 40 = 400. Left from 395 gives 392, in column 9, which ends at 400, so
// that snap carries the enemy against its own way. Up from 401 gives 400.5, still in row 10, and
// nothing is snapped.
TEST_F(WandererBouncer, ASnapPutsTheLeadingEdgeOnTheWallsBoundary) {
    struct Case {
        int8_t dir;
        double x, y, speed;
        double end_x, end_y;
    } cases[] = {
        {Direction::Right, 405, 400, 3, 400, 400},  // 408: far edge in column 11
        {Direction::Down, 400, 390, 12, 400, 400},
        {Direction::Left, 395, 400, 3, 400, 400},   // from inside the wall's column
        {Direction::Up, 400, 401, 0.5, 400, 400.5}, // not yet into row 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << int(c.dir));
        fresh_world();
        // Rows and columns 9 and 11 become wall from end to end, which closes in cell (10, 10).
        for (int i = 0; i < MapSize; ++i) {
            tile_map.block[9][i] = tile_map.block[11][i] = 1;
            tile_map.block[i][9] = tile_map.block[i][11] = 1;
        }
        Actor* a = add_enemy(ActorType::Bouncer, c.dir, c.x, c.y, c.speed);
        update_draw_enemies();
        EXPECT_DOUBLE_EQ(a->x, c.end_x);
        EXPECT_DOUBLE_EQ(a->y, c.end_y);
    }
}

// The same step of 3 up is expected in each case, also with the player Hit or Dead, which stops a
// wanderer. Reflecting gives no protection from the touch.
TEST_F(WandererBouncer, TheBouncerMovesWhateverThePlayerDoesAndTouchesOnlyAPlayerInPlay) {
    struct Case {
        int8_t player_state;
        double distance;
        int8_t player_state_after;
    } cases[] = {
        {PlayerState::Hit, 0, PlayerState::Hit},
        {PlayerState::Dead, 0, PlayerState::Dead},
        {PlayerState::Normal, 5000, PlayerState::Normal},
        {PlayerState::Normal, 0, PlayerState::Hit},
        {PlayerState::Reflecting, 25, PlayerState::Hit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << int(c.player_state) << " at "
                                        << c.distance);
        fresh_world();
        player.state = c.player_state;
        player.x = Home + c.distance;
        player.y = Home;
        Actor* a = add_enemy(ActorType::Bouncer, Direction::Up);
        update_draw_enemies();
        EXPECT_DOUBLE_EQ(a->y, Home - 3);
        EXPECT_EQ(player.state, c.player_state_after);
        // A hit plays two sounds; a player whose state stays the same causes none.
        EXPECT_EQ(fake::calls_named("PlaySoundHandle").size(),
                  c.player_state_after == c.player_state ? 0u : 2u);
    }
}

// The first blocked frame draws Right again, so the bouncer stays facing the wall; the second is
// blocked once more and takes draws[1]. Finding draws[2] next shows that two blocked frames used
// exactly two draws.
TEST_F(WandererBouncer, ABlockedBouncerDrawsOnceAndMayFaceTheSameWallAgain) {
    uint32_t seed = seed_drawing_first(Direction::Right);
    std::vector<int8_t> draws = upcoming_directions(seed, 3);
    tile_map.block[10][11] = 1;
    Actor* a = add_enemy(ActorType::Bouncer, Direction::Right);
    update_draw_enemies();
    EXPECT_EQ(a->x, Home);
    EXPECT_EQ(a->dir, Direction::Right);
    update_draw_enemies();
    EXPECT_EQ(a->x, Home);
    EXPECT_EQ(a->dir, draws[1]);
    EXPECT_EQ(random_direction(), draws[2]);
}

// 0, 3, 9 and -1 move neither kind. The wanderer's frames count all the same, so its tenth draws a
// real direction and the eleventh makes the first step. The bouncer is never blocked here and so
// keeps its value.
TEST_F(WandererBouncer, NoDirectionOfItsOwnMeansNoMove) {
    for (int8_t dir : {int8_t{0}, int8_t{3}, int8_t{9}, int8_t{-1}}) {
        SCOPED_TRACE(testing::Message() << "dir " << int(dir));
        fresh_world();
        // One value is enough, as the wanderer's tenth frame makes the first draw. If the bouncer
        // drew as well, the shared sequence would shift and this could fail.
        int8_t tenth = upcoming_directions(Seed, 1)[0];
        Actor* bouncer = add_enemy(ActorType::Bouncer, dir, 800, 800);
        Actor* wanderer = add_enemy(ActorType::Wanderer, dir);
        for (int frame = 1; frame <= 10; ++frame) {
            update_draw_enemies();
            EXPECT_EQ(wanderer->x, Home);
            EXPECT_EQ(wanderer->y, Home);
            EXPECT_EQ(wanderer->dir, frame < 10 ? dir : tenth);
        }
        EXPECT_EQ(bouncer->x, 800);
        EXPECT_EQ(bouncer->y, 800);
        EXPECT_EQ(bouncer->dir, dir);
        update_draw_enemies();
        Step s = step_of(tenth, 3);
        EXPECT_DOUBLE_EQ(wanderer->x, Home + s.dx);
        EXPECT_DOUBLE_EQ(wanderer->y, Home + s.dy);
    }
}

// The player stands right on the enemy, where an active one would hit. Dying must take away the
// touch but not the movement.
TEST_F(WandererBouncer, TheDefeatedWalkOnWhileTheyFadeAndTouchNoOne) {
    for (int8_t type : {ActorType::Wanderer, ActorType::Bouncer}) {
        SCOPED_TRACE(testing::Message() << "type " << int(type));
        fresh_world();
        player.x = player.y = Home;
        Actor* a = add_enemy(type, Direction::Down);
        a->state = ActorState::Dying;
        update_draw_enemies();
        EXPECT_DOUBLE_EQ(a->y, Home + 3);
        EXPECT_EQ(player.state, PlayerState::Normal);
    }
}

// The map ends at 40 cells of 40, so from 1560 a step right puts the far edge at 1603, in column
// 40, and the box goes back to 1560. At x 1580 the box already reaches into column 40, which
// blocks the way down too.
TEST_F(WandererBouncer, OutsideTheMapEveryCellBlocks) {
    struct Case {
        int8_t dir;
        double x, y, speed;
        double end_x, end_y;
    } cases[] = {
        {Direction::Up, 400, 0, 40, 400, 0},
        {Direction::Left, 0, 400, 40, 0, 400},
        {Direction::Right, 1560, 400, 3, 1560, 400},
        {Direction::Down, 400, 1560, 3, 400, 1560},
        {Direction::Down, 1580, 400, 3, 1580, 400},  // its right column is off the map
        // Faster than a cell a frame: the leading cells land far outside, next to the snap.
        {Direction::Right, 1500, 400, 1000, 2480, 400},
        {Direction::Up, 400, 40, 500, 400, -400},
    };
    // In the two fast cases the snap goes by the cell reached, not by the map's edge. 1500 + 1000
    // puts the far edge at 2540, in the column that begins at 2520, so x ends at 2480. 40 - 500
    // gives -460, which is -11.5 cells; cut toward zero that is row -11, whose lower boundary is
    // -400.
    for (int8_t type : {ActorType::Wanderer, ActorType::Bouncer}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " dir " << int(c.dir)
                                            << " from " << c.x << "," << c.y);
            fresh_world();
            Actor* a = add_enemy(type, c.dir, c.x, c.y, c.speed);
            update_draw_enemies();
            EXPECT_DOUBLE_EQ(a->x, c.end_x);
            EXPECT_DOUBLE_EQ(a->y, c.end_y);
        }
    }
}

}  // namespace
