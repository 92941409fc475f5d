#include "game/chaser_ghost_shooter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/assets.h"
#include "game/enemies.h"
#include "game/fireballs.h"
#include "game/geometry.h"
#include "game/lists.h"
#include "game/records.h"
#include "game/tile_map.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

constexpr double PX = 1000;  // the player's corner
constexpr double PY = 1000;
constexpr int FireSound = 301;

void fresh_world() {
    reset_world();
    fire_sound = FireSound;
    player.x = PX;
    player.y = PY;
    player.state = PlayerState::Normal;
    player.item = ItemKind::None;
    player.dir = Direction::Down;
}

Actor* add_enemy(int8_t type, double x, double y, double speed, double range) {
    Actor* a = push_enemy();
    a->type = type;
    a->x = a->prev_x = x;
    a->y = a->prev_y = y;
    a->speed = speed;
    a->range = range;
    a->state = ActorState::Active;
    a->dir = Direction::Up;
    a->prev_dir = Direction::Left;
    return a;
}

// The dispatcher's measure, taken from the positions of this moment.
void measure(const Actor* a) {
    enemy_distance = distance_2d(player.x + 20, player.y + 20, a->x + 20, a->y + 20);
}

void run(Actor* a) {
    measure(a);
    update_handler_by_type[a->type](a);
}

int shots_fired() { return int(fake::calls_named("PlaySoundHandle").size()); }

class Aimers : public testing::Test {
protected:
    void SetUp() override { fresh_world(); }
    void TearDown() override { reset_world(); }
};

TEST_F(Aimers, ChaserAndGhostFollowWithinRangeWhileThePlayerCanBeReached) {
    struct Case {
        int8_t type;
        int8_t player_state;
        double range;  // the enemy stands 500 away, 300 left and 400 up
        bool follows;
    } cases[] = {
        {ActorType::Chaser, PlayerState::Normal, 500, true},
        {ActorType::Chaser, PlayerState::Reflecting, 1000, true},
        {ActorType::Chaser, PlayerState::Normal, 499.9999, false},
        {ActorType::Chaser, PlayerState::Hit, 1000, false},
        {ActorType::Chaser, PlayerState::Dead, 1000, false},
        {ActorType::Ghost, PlayerState::Normal, 500, true},
        {ActorType::Ghost, PlayerState::Reflecting, 1000, true},
        {ActorType::Ghost, PlayerState::Normal, 499.9999, false},
        {ActorType::Ghost, PlayerState::Hit, 1000, false},
        {ActorType::Ghost, PlayerState::Dead, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " player "
                                        << int(c.player_state) << " range " << c.range);
        fresh_world();
        player.state = c.player_state;
        Actor* a = add_enemy(c.type, PX - 300, PY - 400, 5, c.range);
        a->prev_x = a->prev_y = -1;
        run(a);

        bool chaser = c.type == ActorType::Chaser;
        EXPECT_DOUBLE_EQ(a->x, c.follows ? PX - 297 : PX - 300);
        EXPECT_DOUBLE_EQ(a->y, c.follows ? PY - 396 : PY - 400);
        // Only the chaser keeps where it came from, for the walls.
        EXPECT_EQ(a->prev_x, c.follows && chaser ? PX - 300 : -1);
        EXPECT_EQ(a->prev_y, c.follows && chaser ? PY - 400 : -1);
        // Only the chaser turns, toward the player below it.
        EXPECT_EQ(a->dir, c.follows && chaser ? Direction::Down : Direction::Up);
        EXPECT_EQ(a->prev_dir, c.follows && chaser ? Direction::Up : Direction::Left);
    }
}

TEST_F(Aimers, ChaserAndGhostTouchWithinRangeBeforeTheyMoveAndTheShooterNever) {
    struct Case {
        int8_t type;
        double distance;  // straight left of the player
        double range;
        bool hits;
    } cases[] = {
        {ActorType::Chaser, 25, 100, true},
        {ActorType::Chaser, 25, 24.5, false},  // out of range: no touch either
        {ActorType::Chaser, 26, 100, false},   // steps within reach, touches next frame only
        {ActorType::Ghost, 20, 20, true},
        {ActorType::Ghost, 26, 100, false},
        {ActorType::Shooter, 0, 1000, false},
        {ActorType::Shooter, 10, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " at " << c.distance
                                        << " range " << c.range);
        fresh_world();
        Actor* a = add_enemy(c.type, PX - c.distance, PY, 5, c.range);
        run(a);
        EXPECT_EQ(player.state, c.hits ? PlayerState::Hit : PlayerState::Normal);
    }
}

TEST_F(Aimers, AStepNearerThanTheSpeedOvershootsAndOneOnThePlayerIsNone) {
    struct Case {
        double dx, dy;  // the enemy's corner from the player's
        double speed;
        double end_dx, end_dy;
        int8_t chaser_dir;  // turned from where the step ended
    } cases[] = {
        {-3, 0, 5, 2, 0, Direction::Left},  // ends beyond the player
        {0, 4, 10, 0, -6, Direction::Down},
        {-0.5, 0, 5, 4.5, 0, Direction::Left},
        {0, 0, 5, 0, 0, Direction::Left},  // no line to follow: stays, and stays a number
    };
    for (int8_t type : {ActorType::Chaser, ActorType::Ghost}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " at " << c.dx << ","
                                            << c.dy);
            fresh_world();
            Actor* a = add_enemy(type, PX + c.dx, PY + c.dy, c.speed, 100);
            run(a);
            EXPECT_DOUBLE_EQ(a->x, PX + c.end_dx);
            EXPECT_DOUBLE_EQ(a->y, PY + c.end_dy);
            EXPECT_TRUE(std::isfinite(a->x) && std::isfinite(a->y));
            EXPECT_EQ(a->dir, type == ActorType::Chaser ? c.chaser_dir : Direction::Up);
        }
    }
}

TEST_F(Aimers, FacingByAngle) {
    // The bounds are multiples of the game's own pi, 3.14159265358979, not of the true one.
    struct Case {
        double angle;
        int8_t chaser, shooter;
    } cases[] = {
        {0, Direction::Right, Direction::Right},
        {0.7853981633974475, Direction::Up, Direction::Up},
        {std::nextafter(0.7853981633974475, 0), Direction::Right, Direction::Right},
        {std::numbers::pi / 2, Direction::Up, Direction::Up},
        {2.3561944901923426, Direction::Left, Direction::Left},
        {std::nextafter(2.3561944901923426, 0), Direction::Up, Direction::Up},
        {std::numbers::pi, Direction::Left, Direction::Left},
        {3.9269908169872374, Direction::Down, Direction::Down},
        {std::nextafter(3.9269908169872374, 0), Direction::Left, Direction::Left},
        {3 * std::numbers::pi / 2, Direction::Down, Direction::Down},
        {5.497787143782133, Direction::Right, Direction::Right},
        {std::nextafter(5.497787143782133, 0), Direction::Down, Direction::Down},
        {std::nextafter(6.28318530717958, 0), Direction::Right, Direction::Right},
        {6.28318530717958, Direction::Right, Direction::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.angle);
        EXPECT_EQ(chaser_facing(c.angle), c.chaser);
        EXPECT_EQ(shooter_facing(c.angle), c.shooter);
    }
}

TEST_F(Aimers, ChaserAndShooterTurnTowardThePlayersAimPoint) {
    // The aim point is 19 pixels into the player's box, the enemy's centre 20 into its own.
    struct Case {
        double dx, dy;  // aim point from the enemy's centre
        int8_t chaser, shooter;
    } cases[] = {
        {500, 0, Direction::Right, Direction::Right},
        {0, -500, Direction::Up, Direction::Up},
        {-500, 0, Direction::Left, Direction::Left},
        {0, 500, Direction::Down, Direction::Down},
        {400, -400, Direction::Up, Direction::Up},     // just above the bound
        {-400, -400, Direction::Left, Direction::Left},
        {-400, 400, Direction::Left, Direction::Left},  // just below the bound
        {400, 400, Direction::Down, Direction::Down},
        {1e4, std::ldexp(1.0, -40), Direction::Right, Direction::Down},  // a hair below right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        for (int8_t type : {ActorType::Chaser, ActorType::Shooter}) {
            fresh_world();
            // Speed 0 and no range keep the enemy where it stands, so only the turn is seen.
            Actor* a = add_enemy(type, 0, 0, 0, 1e9);
            a->dir = Direction::Random;
            player.x = a->x + 20 + c.dx - 19;
            player.y = a->y + 20 + c.dy - 19;
            if (c.dy != std::round(c.dy)) {
                ASSERT_EQ(angle_between(20, 20, player.y + 19, player.x + 19), GameTwoPi);
            }
            run(a);
            EXPECT_EQ(a->dir, type == ActorType::Chaser ? c.chaser : c.shooter)
                << "type " << int(type);
            EXPECT_EQ(a->prev_dir, Direction::Random);
        }
    }
}

TEST_F(Aimers, TheChaserIsStoppedOrSlidByWallsAndTheGhostCrossesThem) {
    // A wall cell at row 3, column 3; the enemies head straight right at it.
    tile_map.block[3][3] = 1;
    struct Case {
        double y;      // top of the box; the wall's top edge is at 120
        double speed;  // also the slide threshold
        double chaser_x, chaser_y;
    } cases[] = {
        {120, 5, 80, 120},  // full on: stopped flush
        {82, 5, 80, 80},    // grazing the wall's corner by 2 pixels: slid off it
        {82, 1, 80, 82},    // the same graze beyond a slower chaser's threshold: stopped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " speed " << c.speed);
        for (int8_t type : {ActorType::Chaser, ActorType::Ghost}) {
            Actor* a = add_enemy(type, 80, c.y, c.speed, 1000);
            player.x = 480;
            player.y = c.y;
            run(a);
            if (type == ActorType::Chaser) {
                EXPECT_EQ(a->x, c.chaser_x);
                EXPECT_EQ(a->y, c.chaser_y);
            } else {
                EXPECT_EQ(a->x, 80 + c.speed);
                EXPECT_EQ(a->y, c.y);
            }
            free_all_lists();
            enemy_count = 0;
        }
    }
}

TEST_F(Aimers, TheShooterFiresWithinReachWalksWithinItsRangeAndWaitsForItsShot) {
    enum Does { Fires, Walks, Stands, Frozen };
    struct Case {
        double distance;  // straight left of the player
        double range;
        int8_t state;
        int8_t player_state;
        Does does;
    } cases[] = {
        {360, 0, ActorState::Active, PlayerState::Normal, Fires},
        {359, 1000, ActorState::Active, PlayerState::Reflecting, Fires},
        {0, 0, ActorState::Active, PlayerState::Normal, Fires},
        {360.5, 400, ActorState::Active, PlayerState::Normal, Walks},
        {360.5, 360.5, ActorState::Active, PlayerState::Normal, Walks},
        {360.5, 360, ActorState::Active, PlayerState::Normal, Stands},
        {1000, 300, ActorState::Active, PlayerState::Normal, Stands},
        {100, 1000, ActorState::AwaitingShot, PlayerState::Normal, Frozen},
        {1000, 2000, ActorState::AwaitingShot, PlayerState::Normal, Frozen},
        {100, 1000, ActorState::Dying, PlayerState::Normal, Stands},
        {380, 400, ActorState::Dying, PlayerState::Normal, Walks},
        {100, 1000, ActorState::Active, PlayerState::Hit, Frozen},
        {380, 1000, ActorState::Active, PlayerState::Dead, Frozen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " range " << c.range
                                        << " state " << int(c.state) << " player "
                                        << int(c.player_state));
        fresh_world();
        player.state = c.player_state;
        Actor* s = add_enemy(ActorType::Shooter, PX - c.distance, PY, 4, c.range);
        s->state = c.state;
        run(s);

        EXPECT_EQ(fireball_count, c.does == Fires ? 1 : 0);
        EXPECT_EQ(shots_fired(), c.does == Fires ? 1 : 0);
        EXPECT_EQ(s->state, c.does == Fires ? ActorState::AwaitingShot : c.state);
        EXPECT_DOUBLE_EQ(s->x, PX - c.distance + (c.does == Walks ? 4 : 0));
        EXPECT_EQ(s->y, PY);
        // It turns at any distance, unless frozen; the player's aim point is a pixel up.
        int8_t turned = c.distance == 0 ? Direction::Left : Direction::Right;
        EXPECT_EQ(s->dir, c.does == Frozen ? Direction::Up : turned);
        EXPECT_EQ(s->prev_dir, c.does == Frozen ? Direction::Left : Direction::Up);
        if (c.does == Fires) {
            // A shot with the player right on it flies the way it now faces.
            EXPECT_EQ(fireball_head->vx, turned == Direction::Left ? -9 : 9);
            EXPECT_EQ(fireball_head->vy, 0);
            EXPECT_EQ(fireball_head->owner, s);
        }
    }
}

TEST_F(Aimers, AShooterWhoseShotEndsFiresAgainTheNextFrame) {
    Actor* s = add_enemy(ActorType::Shooter, PX - 300, PY, 4, 1000);
    Actor* block = add_enemy(ActorType::BreakableBlock, PX - 200, PY, 0, 0);
    std::vector<int> fired_on;
    for (int frame = 1; frame <= 12; ++frame) {
        fake::clear_calls();
        run(s);
        if (shots_fired() == 1) fired_on.push_back(frame);
        update_draw_fireballs();
        sweep_fireballs();
    }
    // The first shot breaks the block 100 pixels off on its ninth frame of flight.
    EXPECT_EQ(block->state, ActorState::Dying);
    EXPECT_EQ(fired_on, (std::vector<int>{1, 10}));
    EXPECT_EQ(fireball_count, 1);
}

}  // namespace
