/*
 * Drives shots and explosions through the game's shared lists and globals, then reads back the
 * states, counts and platform calls they leave. A case starts from fresh_world, sets actors and
 * shots around a player whose centre is (1020, 1020), runs a spawn or update function, and
 * compares states, explosions and the order of sounds. Placement matters: actors are walked from
 * the head of their list, so the last one added is met first. Most tests call the fireball
 * functions directly, while one runs whole frames to check how firing, fading, freeing and hitting
 * fit together.
 */
#include "game/fireballs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/assets.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/records.h"
#include "game/tile_map.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

using Sounds = std::vector<long long>;

// The handles lie in separate ranges, so a number in a recorded call tells which image or sound
// was used: shot cells are 100 to 103, explosion cells 200 to 207, and the voice of an actor type
// is 400 plus that type.
constexpr int FirstShotImage = 100;
constexpr int FirstBlastImage = 200;
constexpr int FireSound = 301;
constexpr int ReflectSound = 302;
constexpr int ExplosionSound = 303;
constexpr int HitVoice = 304;
constexpr int KeySound = 305;
constexpr int FirstVoice = 400;
constexpr int ShooterVoice = FirstVoice + ActorType::Shooter;
constexpr int BlockVoice = FirstVoice + ActorType::BreakableBlock;

// The player's centre.
constexpr double PX = 1020;
constexpr double PY = 1020;

// Tables of cases call this again inside their loops, because the expected counts and sounds are
// those of one case alone. reset_world has to come first, as the handles and the player are set on
// top of the state it leaves.
void fresh_world() {
    reset_world();
    for (int i = 0; i < 4; ++i) fireball_images[i] = FirstShotImage + i;
    for (int i = 0; i < 8; ++i) explosion_images[i] = FirstBlastImage + i;
    fire_sound = FireSound;
    reflect_sound = ReflectSound;
    explosion_sound = ExplosionSound;
    hit_voice = HitVoice;
    key_sound = KeySound;
    for (int t = 0; t < ActorType::Count; ++t) voice_by_type[t] = FirstVoice + t;
    // Positions are stored as the top left corner, 20 before the centre on both axes, which puts
    // the player's corner at (1000, 1000).
    player.x = PX - 20;
    player.y = PY - 20;
    player.state = PlayerState::Normal;
    player.item = ItemKind::None;
    player.special_item = ItemKind::None;
    player.dir = Direction::Down;
}

// An actor whose centre is (cx, cy); pushed at the head, so the last one added is walked first.
Actor* add_actor(int8_t type, double cx, double cy, int8_t state = ActorState::Active) {
    // The new actor goes to the head of the list, so tests that depend on the walk add actors in
    // reverse of the order in which they are to be met.
    Actor* a = push_enemy();
    a->type = type;
    a->x = cx - 20;
    a->y = cy - 20;
    a->state = state;
    a->dir = Direction::Up;
    return a;
}

// A shot whose centre will be at (cx, cy) once this frame's move is made.
Fireball* add_shot(Actor* owner, int8_t state, double cx, double cy, double vx = 0,
                   double vy = -9) {
    // The list must have room here, since push_fireball gives null once it is full.
    Fireball* f = push_fireball();
    f->owner = owner;
    f->state = state;
    // The corner lies 12 before the centre, and the velocity is taken off because the update moves
    // a shot before testing it. With cx 1120 and vx 9 the shot starts at 1099, moves to 1108, and
    // its centre is then exactly 1120.
    f->x = cx - 12 - vx;
    f->y = cy - 12 - vy;
    f->vx = vx;
    f->vy = vy;
    return f;
}

// Keeps the handles in the order they were played, so comparing with a list checks order and
// number as well as which sounds were heard.
Sounds sounds() {
    Sounds out;
    for (const fake::Call& c : fake::calls_named("PlaySoundHandle")) out.push_back(c.args[0]);
    return out;
}

std::vector<std::vector<long long>> calls_args(const char* name) {
    std::vector<std::vector<long long>> out;
    for (const fake::Call& c : fake::calls_named(name)) out.push_back(c.args);
    return out;
}

// A shot's flight by a facing.
struct Facing {
    // Holds both the facing and the velocity expected from it, at 9 pixels a frame. The same table
    // serves for firing at zero distance and for reflection.
    int8_t dir;
    double vx, vy;
};
constexpr Facing facings[] = {
    {Direction::Up, 0, -9},
    {Direction::Down, 0, 9},
    {Direction::Left, -9, 0},
    {Direction::Right, 9, 0},
};

// The rectangle reaches 15 pixels before the figure's corner and 54 after it, so for a player at
// 1000 it runs from 985 to 1054. It is computed from where the figure stands now, so call this
// before the figure moves. The ASSERT leaves only this helper on a null explosion, not the calling
// test.
void expect_explosion_over(const Explosion* e, const Actor& a) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->left, a.x - 15);
    EXPECT_EQ(e->top, a.y - 15);
    EXPECT_EQ(e->right, a.x + 54);
    EXPECT_EQ(e->bottom, a.y + 54);
    EXPECT_EQ(e->state, ExplosionState::Playing);
    EXPECT_EQ(e->anim_frame, 0);
}

// The world is shared by the whole process, so it is reset after each test as well, and nothing
// set here leaks into tests that follow.
class Fireballs : public testing::Test {
protected:
    void SetUp() override { fresh_world(); }
    void TearDown() override { reset_world(); }
};

TEST_F(Fireballs, FiringAimsAtThePlayerFromTheShootersCentre) {
    struct Case {
        double sx, sy;      // the shooter's corner; the player's is (1000, 1000)
        double vx, vy;
    } cases[] = {
        {640, 1000, 9, 0},          // exactly the firing distance, straight right
        {700, 600, 5.4, 7.2},       // 300 by 400: 500 away
        {1000, 1001, 0, -9},        // one pixel below
    };
    // The velocity is the offset to the player scaled to a length of 9. For the offset (300, 400),
    // 500 long, that is 300 / 500 * 9 = 5.4 and 400 / 500 * 9 = 7.2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shooter at " << c.sx << "," << c.sy);
        fresh_world();
        // A shot already in the list shows that the new one is linked in front of it and that the
        // cursor is moved to the new head.
        Fireball* older = push_fireball();
        older->state = FireballState::Hostile;
        Actor* s = add_actor(ActorType::Shooter, c.sx + 20, c.sy + 20);
        spawn_fireball(s, std::hypot(player.x - s->x, player.y - s->y));

        ASSERT_EQ(fireball_count, 2);
        Fireball* f = fireball_head;
        EXPECT_EQ(f->next, older);
        EXPECT_EQ(fireball_cursor, f);
        EXPECT_EQ(f->owner, s);
        // A shot is 24 across and a figure 40, so an offset of 8 gives both the same centre.
        EXPECT_EQ(f->x, c.sx + 8);
        EXPECT_EQ(f->y, c.sy + 8);
        EXPECT_DOUBLE_EQ(f->vx, c.vx);
        EXPECT_DOUBLE_EQ(f->vy, c.vy);
        EXPECT_EQ(f->state, FireballState::Hostile);
        EXPECT_EQ(f->anim_frame, 0);
        EXPECT_EQ(f->anim_tick, 0);
        // The shooter waits from here on; the end of its shot is what makes it Active again.
        EXPECT_EQ(s->state, ActorState::AwaitingShot);
        EXPECT_EQ(sounds(), Sounds{FireSound});
    }
}

TEST_F(Fireballs, APlayerRightOnTheShooterIsShotAlongTheShootersFacing) {
    std::vector<Facing> cases(std::begin(facings), std::end(facings));
    cases.push_back({Direction::Random, 0, 9});  // no facing of its own: down
    for (const Facing& c : cases) {
        SCOPED_TRACE(int(c.dir));
        fresh_world();
        Actor* s = add_actor(ActorType::Shooter, PX, PY);
        s->dir = c.dir;
        // With a distance of 0 there is no direction to scale, so the facing has to supply the
        // velocity.
        spawn_fireball(s, 0.0);
        ASSERT_EQ(fireball_count, 1);
        EXPECT_EQ(fireball_head->vx, c.vx);
        EXPECT_EQ(fireball_head->vy, c.vy);
        EXPECT_EQ(s->state, ActorState::AwaitingShot);
    }
}

TEST_F(Fireballs, AFullListMakesNoShotAndNoExplosion) {
    Actor* s = add_actor(ActorType::Shooter, PX - 100, PY);
    // Pushing until null fills both lists to their capacity without going through the spawn
    // functions, so no sound has been played and the shooter is still Active.
    while (push_fireball() != nullptr) {
    }
    while (push_explosion() != nullptr) {
    }
    ASSERT_EQ(fireball_count, ListCapacity);
    ASSERT_EQ(explosion_count, ListCapacity);
    Fireball* head = fireball_head;

    // Both spawns must give up before changing anything: a shooter left waiting for a shot that
    // was never made would have nothing to release it.
    spawn_fireball(s, 100);
    spawn_explosion(s);

    EXPECT_EQ(fireball_count, ListCapacity);
    EXPECT_EQ(fireball_head, head);
    EXPECT_EQ(explosion_count, ListCapacity);
    EXPECT_EQ(s->state, ActorState::Active);  // free to try again
    EXPECT_TRUE(sounds().empty());
}

TEST_F(Fireballs, AShotMovesIsDrawnByTheCameraAndCyclesItsFourCells) {
    // No actor is listed, so nothing can end this shot. By frame 30 it is more than 360 from the
    // player, yet it stays Reflected, because that range is tested only while actors are walked.
    Fireball* f = add_shot(nullptr, FireballState::Reflected, PX + 100.75, PY - 50, 9, -1.5);
    double x0 = f->x;
    double y0 = f->y;
    for (int frame = 1; frame <= 30; ++frame) {
        SCOPED_TRACE(frame);
        // Forgets the draws of earlier frames, so that exactly one call is expected in each.
        fake::clear_calls();
        update_draw_fireballs();
        double x = x0 + 9 * frame;
        double y = y0 - 1.5 * frame;
        EXPECT_EQ(f->x, x);
        EXPECT_EQ(f->y, y);
        // Cells 0, 1, 2, 3 for six frames each, then 0 again.
        long long cell = ((frame - 1) / 6) % 4;
        auto draws = calls_args("DrawGraphAt");
        ASSERT_EQ(draws.size(), 1u);
        // The screen position is the map position less the player's corner, plus (300, 220), cut
        // to whole pixels. On frame 1 the shot is at (1108.75, 958), which gives (408, 178).
        EXPECT_EQ(draws[0], (std::vector<long long>{static_cast<long long>(x - 1000 + 300),
                                                    static_cast<long long>(y - 1000 + 220),
                                                    FirstShotImage + cell, 1}));
        EXPECT_EQ(fake::calls_named("DrawGraphAt")[0].blend_mode, 0);
    }
    EXPECT_EQ(f->state, FireballState::Reflected);
    EXPECT_EQ(fireball_cursor, fireball_head);
}

TEST_F(Fireballs, AShotFlyingForEverKeepsADefinedScreenPosition) {
    // A reflected shot with no actor listed but its owner never ends.
    Actor* s = add_actor(ActorType::Shooter, PX - 5000, PY, ActorState::AwaitingShot);
    player.state = PlayerState::Reflecting;
    Fireball* f = add_shot(s, FireballState::Reflected, PX + 400, PY, 9, 0);
    for (int frame = 0; frame < 200; ++frame) update_draw_fireballs();
    EXPECT_EQ(f->state, FireballState::Reflected);
    EXPECT_EQ(player.state, PlayerState::Reflecting);

    // A double such as 1e300 fits no integer type, and converting it directly is undefined in C++.
    // The exact pixel is left open; it only has to fall on the proper side.
    for (double far : {1e12, 1e300, -1e300}) {
        f->x = far;
        f->y = -far;
        fake::clear_calls();
        update_draw_fireballs();
        auto draws = calls_args("DrawGraphAt");
        ASSERT_EQ(draws.size(), 1u);
        // Two truth values are compared: x must be past 640 exactly when the shot is far to the
        // right. The line below does the same for y, whose sign is opposite.
        EXPECT_EQ(draws[0][0] > 640, far > 0) << far;
        EXPECT_EQ(draws[0][1] > 480, far < 0) << far;
    }
}

enum class Outcome { Hit, Reflect, Pass };

// Contact with the player includes a distance of exactly 15: (9, -12) is 15 long and hits, while
// 15.0001 passes. A player already Hit or Dead is passed through, even with a reflector in hand,
// and Reflecting without a reflector gives no protection.
TEST_F(Fireballs, TheHostileShotMeetsThePlayer) {
    struct Case {
        int8_t state;
        int8_t held;
        double dx, dy;  // shot centre from the player's centre after the move
        Outcome outcome;
    } cases[] = {
        {PlayerState::Normal, ItemKind::None, 15, 0, Outcome::Hit},
        {PlayerState::Normal, ItemKind::None, 9, -12, Outcome::Hit},
        {PlayerState::Normal, ItemKind::None, 15.0001, 0, Outcome::Pass},
        {PlayerState::Normal, 3, 0, 0, Outcome::Hit},
        {PlayerState::Reflecting, ItemKind::None, 0, 15, Outcome::Hit},
        {PlayerState::Hit, ItemKind::None, 0, 0, Outcome::Pass},
        {PlayerState::Dead, ItemKind::Reflector, 0, 0, Outcome::Pass},
        {PlayerState::Normal, ItemKind::Reflector, -15, 0, Outcome::Reflect},
        {PlayerState::Reflecting, ItemKind::Reflector, -9, -12, Outcome::Reflect},
        {PlayerState::Normal, ItemKind::Reflector, 0, -15.0001, Outcome::Pass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << " held " << int(c.held)
                                        << " at " << c.dx << "," << c.dy);
        fresh_world();
        player.state = c.state;
        player.item = c.held;
        // At about 100 pixels the owner is well inside the shot's range of 360, so a passing shot
        // is not ended for another reason.
        Actor* s = add_actor(ActorType::Shooter, PX + 100, PY, ActorState::AwaitingShot);
        Fireball* f = add_shot(s, FireballState::Hostile, PX + c.dx, PY + c.dy, -3, 4);

        update_draw_fireballs();

        switch (c.outcome) {
        case Outcome::Hit:
            EXPECT_EQ(f->state, FireballState::Removed);
            EXPECT_EQ(player.state, PlayerState::Hit);
            EXPECT_EQ(player.item, c.held);
            // The shot has ended, so its owner may fire again. A hit leaves the held item alone,
            // whereas reflecting uses the reflector up.
            EXPECT_EQ(s->state, ActorState::Active);
            EXPECT_EQ(sounds(), (Sounds{ExplosionSound, HitVoice}));
            ASSERT_EQ(explosion_count, 1);
            expect_explosion_over(explosion_head, player);
            break;
        case Outcome::Reflect:
            EXPECT_EQ(f->state, FireballState::Reflected);
            EXPECT_EQ(player.state, PlayerState::Reflecting);
            EXPECT_EQ(player.item, ItemKind::None);
            // A reflected shot is still in flight, so its owner goes on waiting.
            EXPECT_EQ(s->state, ActorState::AwaitingShot);
            EXPECT_EQ(sounds(), Sounds{ReflectSound});
            EXPECT_EQ(explosion_count, 0);
            break;
        case Outcome::Pass:
            EXPECT_EQ(f->state, FireballState::Hostile);
            EXPECT_EQ(player.state, c.state);
            EXPECT_EQ(player.item, c.held);
            EXPECT_EQ(s->state, ActorState::AwaitingShot);
            EXPECT_TRUE(sounds().empty());
            EXPECT_EQ(explosion_count, 0);
            break;
        }
    }
}

TEST_F(Fireballs, AReflectedShotGoesTheWayThePlayerFacesAndMeetsNoActorThatFrame) {
    for (const Facing& c : facings) {
        SCOPED_TRACE(int(c.dir));
        fresh_world();
        player.dir = c.dir;
        player.item = ItemKind::Reflector;
        // Its owner and a block both lie right under the point of reflection.
        Actor* s = add_actor(ActorType::Shooter, PX + 10, PY, ActorState::AwaitingShot);
        Actor* block = add_actor(ActorType::BreakableBlock, PX + 10, PY);
        Fireball* f = add_shot(s, FireballState::Hostile, PX + 10, PY, -4, 3);
        // The old velocity still makes this frame's move; reflection replaces the velocity but not
        // the position, and the new one first counts in the next update.
        double x = f->x - 4;
        double y = f->y + 3;

        update_draw_fireballs();
        EXPECT_EQ(f->state, FireballState::Reflected);
        EXPECT_EQ(f->vx, c.vx);
        EXPECT_EQ(f->vy, c.vy);
        EXPECT_EQ(f->x, x);
        EXPECT_EQ(f->y, y);
        EXPECT_EQ(block->state, ActorState::Active);
        EXPECT_EQ(s->state, ActorState::AwaitingShot);

        // The next frame it is tested again: the block, walked first, is broken.
        update_draw_fireballs();
        EXPECT_EQ(f->x, x + c.vx);
        EXPECT_EQ(f->y, y + c.vy);
        EXPECT_EQ(block->state, ActorState::Dying);
        // After one move of 9 pixels the block is still within the reach of 25. The owner is just
        // as near, but the block comes first in the walk and ends the shot.
        EXPECT_EQ(f->state, FireballState::Removed);
    }
}

// The range from the owner is 360, with exactly 360 still inside. An end by range is silent and
// leaves no explosion, but it releases the owner like the other ends.
TEST_F(Fireballs, AHostileShotEndsBeyondItsRangeFromTheOwner) {
    struct Case {
        double owner_dx;  // owner's centre from the shot's centre, along x
        bool ends;
    } cases[] = {{360, false}, {-360, false}, {360.0001, true}, {-400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner_dx);
        fresh_world();
        // Keeps the shot 200 pixels from the player, so that only the distance to the owner can
        // end it.
        double cx = PX + 200;
        Actor* s = add_actor(ActorType::Shooter, cx + c.owner_dx, PY, ActorState::AwaitingShot);
        Fireball* f = add_shot(s, FireballState::Hostile, cx, PY);
        update_draw_fireballs();
        EXPECT_EQ(f->state, c.ends ? FireballState::Removed : FireballState::Hostile);
        EXPECT_EQ(s->state, c.ends ? ActorState::Active : ActorState::AwaitingShot);
        EXPECT_TRUE(sounds().empty());
        EXPECT_EQ(explosion_count, 0);
    }
}

TEST_F(Fireballs, AHostileShotPassesThroughWallsAndEveryActorButABlock) {
    // Sets each cell of the block map to 1, so the shot flies over blocked ground wherever it is.
    std::memset(tile_map.block, 1, sizeof tile_map.block);
    double cx = PX + 200;
    Actor* owner = add_actor(ActorType::Shooter, cx, PY, ActorState::AwaitingShot);
    std::vector<Actor*> others;
    for (int8_t t = 0; t < ActorType::BreakableBlock; ++t) others.push_back(add_actor(t, cx, PY));
    Fireball* f = add_shot(owner, FireballState::Hostile, cx, PY);

    // The shot's centre is 0, 9 and then 18 pixels from the actors, so it stays within 25 of them
    // in all three frames.
    for (int frame = 0; frame < 3; ++frame) update_draw_fireballs();

    EXPECT_EQ(f->state, FireballState::Hostile);
    EXPECT_EQ(owner->state, ActorState::AwaitingShot);
    for (Actor* a : others) EXPECT_EQ(a->state, ActorState::Active) << int(a->type);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(explosion_count, 0);
    // The walk over the actors has to leave their shared cursor back at the head.
    EXPECT_EQ(enemy_cursor, enemy_head);
}

// The reach to the owner is strictly under 25, unlike the player's 15, which includes its limit. A
// slant of 15 by 20 is exactly 25 long and misses; 15 by 19.9999 hits.
TEST_F(Fireballs, AReflectedShotDefeatsItsOwnerWithinReach) {
    struct Case {
        double dx, dy;  // owner's centre from the shot's centre
        int8_t key;
        int8_t owner_state;
        bool defeated;
    } cases[] = {
        {25, 0, 0, ActorState::AwaitingShot, false},
        {0, -25, 1, ActorState::AwaitingShot, false},
        {24.9999, 0, 0, ActorState::AwaitingShot, true},
        {15, 20, 0, ActorState::AwaitingShot, false},  // exactly 25 on a slant
        {-15, 19.9999, 1, ActorState::AwaitingShot, true},
        {0, 0, 0, ActorState::Dying, true},  // hit again while it fades
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " key " << int(c.key));
        fresh_world();
        player.state = PlayerState::Reflecting;
        player.item = 3;  // picked up since the reflection
        // About 141 pixels from the player, inside the 360 allowed, so distance from the player
        // does not end the shot.
        double cx = PX + 100;
        double cy = PY - 100;
        Actor* s = add_actor(ActorType::Shooter, cx + c.dx, cy + c.dy, c.owner_state);
        s->item = c.key;
        Fireball* f = add_shot(s, FireballState::Reflected, cx, cy);

        update_draw_fireballs();

        if (!c.defeated) {
            EXPECT_EQ(f->state, FireballState::Reflected);
            EXPECT_EQ(s->state, c.owner_state);
            EXPECT_EQ(player.state, PlayerState::Reflecting);
            EXPECT_TRUE(sounds().empty());
            continue;
        }
        EXPECT_EQ(f->state, FireballState::Removed);
        // Defeat leaves the owner Dying, where the other ends of a shot make it Active.
        EXPECT_EQ(s->state, ActorState::Dying);
        EXPECT_EQ(player.state, PlayerState::Normal);
        // An owner with a key hands it over in place of what the player holds; without one the
        // player's item 3 stays. The key sound comes between the explosion and the shooter's
        // voice.
        EXPECT_EQ(player.item, c.key ? ItemKind::DoorKey : 3);
        EXPECT_EQ(sounds(), (c.key ? Sounds{ExplosionSound, KeySound, ShooterVoice}
                                   : Sounds{ExplosionSound, ShooterVoice}));
        ASSERT_EQ(explosion_count, 1);
        expect_explosion_over(explosion_head, *s);
    }
}

// The reach to a block is also strictly under 25, for hostile and reflected shots alike, and a
// block that is already Dying can be broken again.
TEST_F(Fireballs, AnyShotBreaksABlockWithinReachAndFreesItsCell) {
    struct Case {
        int8_t shot;
        int8_t player_state;
        int8_t block_state;
        double dx, dy;  // block's centre from the shot's centre
        bool breaks;
    } cases[] = {
        {FireballState::Hostile, PlayerState::Normal, ActorState::Active, 25, 0, false},
        {FireballState::Hostile, PlayerState::Normal, ActorState::Active, 24.9999, 0, true},
        {FireballState::Hostile, PlayerState::Reflecting, ActorState::Active, 0, 20, true},
        {FireballState::Hostile, PlayerState::Hit, ActorState::Dying, -7, -7, true},
        {FireballState::Reflected, PlayerState::Reflecting, ActorState::Active, -15, 20, false},
        {FireballState::Reflected, PlayerState::Reflecting, ActorState::Active, 0, -24.9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shot " << int(c.shot) << " at " << c.dx << ","
                                        << c.dy);
        fresh_world();
        player.state = c.player_state;
        double cx = PX + 100;
        double cy = PY + 100;
        Actor* block = add_actor(ActorType::BreakableBlock, cx + c.dx, cy + c.dy, c.block_state);
        // The cell comes from the block's corner divided by the tile size of 40. In the first case
        // the corner is (1125, 1100), which is column 28 and row 27.
        int row = int(block->y / 40);
        int column = int(block->x / 40);
        tile_map.block[row][column] = BlockCell::DrawnBlock;
        // A neighbour marked as occupied shows that only the block's own cell is freed.
        tile_map.block[row][column + 1] = 1;
        // The shot is about 224 pixels from this owner, within range and out of reach, so the
        // block alone decides the outcome.
        Actor* s = add_actor(ActorType::Shooter, PX + 300, PY, ActorState::AwaitingShot);
        Fireball* f = add_shot(s, c.shot, cx, cy);

        update_draw_fireballs();

        EXPECT_EQ(tile_map.block[row][column + 1], 1);
        if (!c.breaks) {
            EXPECT_EQ(f->state, c.shot);
            EXPECT_EQ(block->state, c.block_state);
            EXPECT_EQ(tile_map.block[row][column], BlockCell::DrawnBlock);
            EXPECT_TRUE(sounds().empty());
            continue;
        }
        EXPECT_EQ(f->state, FireballState::Removed);
        EXPECT_EQ(block->state, ActorState::Dying);
        EXPECT_EQ(tile_map.block[row][column], BlockCell::Free);
        EXPECT_EQ(s->state, ActorState::Active);
        // Breaking a block puts a Reflecting player back to Normal even when the shot was hostile;
        // a player who is Hit stays so.
        EXPECT_EQ(player.state, c.player_state == PlayerState::Reflecting ? PlayerState::Normal
                                                                          : c.player_state);
        EXPECT_EQ(sounds(), (Sounds{ExplosionSound, BlockVoice}));
        ASSERT_EQ(explosion_count, 1);
        expect_explosion_over(explosion_head, *block);
    }
}

// Both shots are 10 pixels from the block. The first leaves it Dying, which does not shield it
// from the second, so there are two explosions, two pairs of sounds and two released owners.
TEST_F(Fireballs, TwoShotsOnOneBlockInOneFrameBothBreakIt) {
    Actor* block = add_actor(ActorType::BreakableBlock, PX + 100, PY + 100);
    Actor* s1 = add_actor(ActorType::Shooter, PX + 200, PY, ActorState::AwaitingShot);
    Actor* s2 = add_actor(ActorType::Shooter, PX - 200, PY, ActorState::AwaitingShot);
    Fireball* f1 = add_shot(s1, FireballState::Hostile, PX + 110, PY + 100);
    Fireball* f2 = add_shot(s2, FireballState::Hostile, PX + 90, PY + 100);

    update_draw_fireballs();

    EXPECT_EQ(f1->state, FireballState::Removed);
    EXPECT_EQ(f2->state, FireballState::Removed);
    EXPECT_EQ(s1->state, ActorState::Active);
    EXPECT_EQ(s2->state, ActorState::Active);
    EXPECT_EQ(block->state, ActorState::Dying);
    EXPECT_EQ(explosion_count, 2);
    EXPECT_EQ(sounds(), (Sounds{ExplosionSound, BlockVoice, ExplosionSound, BlockVoice}));
}

// A reflected shot may be up to and including 360 from the player. The test is made at an actor
// other than the owner, before that actor's own contact test, so at 360.0001 the shot ends without
// breaking the block beneath it.
TEST_F(Fireballs, AReflectedShotEndsFarFromThePlayerAtTheFirstActorThatIsNotItsOwner) {
    struct Case {
        double player_distance;  // from the shot's centre, along y
        bool range_ends;
    } cases[] = {{360, false}, {360.0001, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_distance);
        fresh_world();
        player.state = PlayerState::Reflecting;
        double cx = PX;
        double cy = PY - c.player_distance;
        // Added first and therefore walked last. It is only 5 pixels from the shot, so it would
        // break if the walk went on.
        Actor* last = add_actor(ActorType::BreakableBlock, cx - 5, cy);
        Actor* owner = add_actor(ActorType::Shooter, cx + 5, cy, ActorState::AwaitingShot);
        Actor* block = add_actor(ActorType::BreakableBlock, cx, cy + 10);  // walked first
        Fireball* f = add_shot(owner, FireballState::Reflected, cx, cy);

        update_draw_fireballs();

        EXPECT_EQ(f->state, FireballState::Removed);
        EXPECT_EQ(player.state, PlayerState::Normal);
        EXPECT_EQ(last->state, ActorState::Active);  // the walk stopped where the shot ended
        if (c.range_ends) {
            // Decided at the block before its own test; nothing further down is seen.
            EXPECT_EQ(block->state, ActorState::Active);
            EXPECT_EQ(owner->state, ActorState::Active);
            EXPECT_TRUE(sounds().empty());
            EXPECT_EQ(explosion_count, 0);
        } else {
            EXPECT_EQ(block->state, ActorState::Dying);
            // The owner is also 5 pixels away, but the walk ends before reaching it, so it is
            // released rather than defeated.
            EXPECT_EQ(owner->state, ActorState::Active);
            EXPECT_EQ(sounds(), (Sounds{ExplosionSound, BlockVoice}));
        }
    }
}

// Ending a shot sets its owner Active whatever state it was in, so a shooter that was fading comes
// back.
TEST_F(Fireballs, AShooterSetDyingMeanwhileIsActiveAgainWhenItsShotEndsElsewhere) {
    enum End { OwnerRange, PlayerHit, Block, PlayerRange };
    for (End end : {OwnerRange, PlayerHit, Block, PlayerRange}) {
        SCOPED_TRACE(int(end));
        fresh_world();
        Actor* s = add_actor(ActorType::Shooter, PX - 100, PY, ActorState::Dying);
        double cx = PX + 50;
        double cy = PY + 50;
        int8_t shot = FireballState::Hostile;
        switch (end) {
        // Each position leaves one cause of ending: 361 from the owner, or 10 from the player, or
        // right on a block.
        case OwnerRange: cx = PX - 100; cy = PY + 361; break;
        case PlayerHit: cx = PX; cy = PY + 10; break;
        case Block: add_actor(ActorType::BreakableBlock, cx, cy); break;
        case PlayerRange:
            // The range from the player needs an actor other than the owner to be walked. The shot
            // is about 403 pixels from the player, over the limit of 360.
            add_actor(ActorType::PatrolVertical, PX, PY);
            shot = FireballState::Reflected;
            cy = PY + 400;
            break;
        }
        Fireball* f = add_shot(s, shot, cx, cy);
        update_draw_fireballs();
        EXPECT_EQ(f->state, FireballState::Removed);
        EXPECT_EQ(s->state, ActorState::Active);
    }
}

TEST_F(Fireballs, AShotOutlivesItsFreedShooterAndEndsAsUsual) {
    // The shooter, last on the map, fades out and is freed while its shot flies.
    Actor* s = add_actor(ActorType::Shooter, PX - 600, PY);
    spawn_fireball(s, 600);
    Fireball* f = fireball_head;
    f->vx = 1;  // slow, so that it flies far past its range from the shooter
    f->vy = 0;
    s->state = ActorState::Removed;
    // Freeing an actor must also clear the owner of its shots, or the flying shot would point at a
    // freed actor. A null owner then means no range from the shooter and nobody to release.
    sweep_enemies();
    ASSERT_EQ(enemy_count, 0);
    ASSERT_EQ(f->owner, nullptr);

    int frames = 0;
    // The limit of 1000 frames stops the loop if the shot never ends, and the frame count below
    // then fails.
    while (f->state == FireballState::Hostile && frames < 1000) {
        update_draw_fireballs();
        ++frames;
    }
    // The centre starts 600 from the player and gains 1 a frame, so it first comes within 15 on
    // frame 585.
    EXPECT_EQ(frames, 600 - 15);  // at the player, not 360 from where the shooter stood
    EXPECT_EQ(f->state, FireballState::Removed);
    EXPECT_EQ(player.state, PlayerState::Hit);
    sweep_fireballs();

    // A reflected one without an owner still ends far from the player, changing no actor.
    fresh_world();
    player.state = PlayerState::Reflecting;
    // This actor is there to be walked, since the range from the player is not tested with an
    // empty list.
    Actor* other = add_actor(ActorType::Wanderer, PX, PY);
    Fireball* g = add_shot(nullptr, FireballState::Reflected, PX, PY + 360.5);
    update_draw_fireballs();
    EXPECT_EQ(g->state, FireballState::Removed);
    EXPECT_EQ(player.state, PlayerState::Normal);
    EXPECT_EQ(other->state, ActorState::Active);
}

TEST_F(Fireballs, ThroughWholeFramesTheLastShooterFadesOutWhileItsShotFliesOn) {
    scene = Scene::Play;
    // Whole frames also draw the actors, so the shooter's type needs its image table here.
    enemy_images_by_type[ActorType::Shooter] = shooter_images;
    Actor* s = add_actor(ActorType::Shooter, PX - 300, PY);  // fires on the first frame
    int freed_on = 0;
    int hit_on = 0;
    // Stops at the hit, so the counts below describe that very frame. If no hit comes within 40
    // frames, hit_on stays 0 and the check fails.
    for (int frame = 1; frame <= 40 && hit_on == 0; ++frame) {
        run_frame();
        if (frame == 1) {
            ASSERT_EQ(fireball_count, 1);
            EXPECT_EQ(fireball_head->owner, s);
            EXPECT_EQ(s->state, ActorState::Dying);  // the last actor left
        }
        if (freed_on == 0 && enemy_count == 0) freed_on = frame;
        if (player.state == PlayerState::Hit) hit_on = frame;
    }
    EXPECT_EQ(freed_on, 12);  // after its eleven frames of fading
    // The shot already moves on the frame it is fired. After 31 frames it has gone 279 and is 21
    // away; after 32 it has gone 288 and is within 15.
    EXPECT_EQ(hit_on, 32);    // 285 pixels at 9 a frame
    // The frame that ends the shot also sweeps it from the list, while its explosion is still
    // playing.
    EXPECT_EQ(fireball_count, 0);
    EXPECT_EQ(explosion_count, 1);
}

TEST_F(Fireballs, AnExplosionShowsEachCellForSixFramesOverItsRectangle) {
    // This actor is in no list; the explosion takes its rectangle from the position alone.
    Actor a{};
    a.x = 100.5;
    a.y = 2000.25;
    spawn_explosion(&a);
    ASSERT_EQ(explosion_count, 1);
    Explosion* e = explosion_head;
    expect_explosion_over(e, a);
    EXPECT_EQ(explosion_cursor, e);
    EXPECT_EQ(sounds(), Sounds{ExplosionSound});

    // A finished one further down is passed over: not drawn, not aged.
    Explosion* done = push_explosion();
    done->state = ExplosionState::Removed;
    done->anim_frame = 3;

    // Eight cells of six frames make 48. The last cell is still drawn on frame 48, and the
    // explosion becomes Removed in that same call.
    for (int frame = 1; frame <= 48; ++frame) {
        SCOPED_TRACE(frame);
        fake::clear_calls();
        draw_explosions();
        auto draws = calls_args("DrawGraphStretched");
        ASSERT_EQ(draws.size(), 1u);
        // Each corner through the camera, truncated toward zero: -614.5 gives -614.
        long long cell = (frame - 1) / 6;
        EXPECT_EQ(draws[0], (std::vector<long long>{-614, 1205, -545, 1274,
                                                    FirstBlastImage + cell, 1}));
        EXPECT_EQ(e->state, frame < 48 ? ExplosionState::Playing : ExplosionState::Removed);
    }
    EXPECT_EQ(done->anim_frame, 3);
    EXPECT_EQ(explosion_cursor, explosion_head);
    // Drawing only marks a finished explosion; the sweep is what takes both of them out of the
    // list.
    sweep_explosions();
    EXPECT_EQ(explosion_count, 0);
}

}  // namespace
