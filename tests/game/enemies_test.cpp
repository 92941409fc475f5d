/*
 * Checks the per-frame enemy step: how each actor is updated, tested for contact with the player,
 * drawn, faded out and finally swept from the list. Tests put actors in the global list around a
 * player at (1000, 1000), run update_draw_enemies, often followed by the sweep, and read the
 * pictures and sounds back from the fake platform's call log. Pictures get distinct handles, so a
 * handle alone tells which type and cell was drawn. Player state matters throughout, since enemies
 * do not update while the player is Dead or Hit.
 */
#include "game/enemies.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/assets.h"
#include "game/fireballs.h"
#include "game/lists.h"
#include "game/records.h"
#include "game/tile_map.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

constexpr double PX = 1000;  // the player's corner
constexpr double PY = 1000;

// Pictures: type n's cell c is 100 + 10 n + c; item icon k is 200 + k.
constexpr int FirstEnemyImage = 100;
constexpr int FirstIcon = 200;
constexpr int KeyIcon = FirstIcon + ItemKind::DoorKey;
constexpr int FirstVoice = 300;  // voice of type n: 300 + n
constexpr int HitVoice = 310;
constexpr int KeySound = 311;
constexpr int DefeatSound = 312;
constexpr int HurtSound = 313;

// Ten handles per type leave room for the eight cells of a chaser or shooter without running into
// the next type.
int image_of(int8_t type, int cell) { return FirstEnemyImage + 10 * type + cell; }

struct Draw {
    int x, y, handle;
    int blend_mode, blend_value;
};

// Returns the draws since the last clear_calls, in call order, each with the blend setting in
// force at that moment. Tests rely on the order, for example to find the key icon after the body.
std::vector<Draw> draws() {
    std::vector<Draw> out;
    for (const fake::Call& c : fake::calls_named("DrawGraphAt")) {
        EXPECT_EQ(c.args[3], 1);  // always transparent
        out.push_back({int(c.args[0]), int(c.args[1]), int(c.args[2]), c.blend_mode,
                       c.blend_value});
    }
    return out;
}

std::vector<long long> sounds() {
    std::vector<long long> out;
    for (const fake::Call& c : fake::calls_named("PlaySoundHandle")) {
        EXPECT_EQ(c.args[1], 1);
        EXPECT_EQ(c.args[2], 1);
        out.push_back(c.args[0]);
    }
    return out;
}

void fresh_world() {
    reset_world();
    init_game();  // points each type at its pictures
    // Runs parallel to single_types below: entry i of one belongs to entry i of the other, so both
    // must be changed together.
    int* singles[] = {&patrol_horizontal_image, &bouncer_image, &locked_door_image,
                      &breakable_block_image};
    int8_t single_types[] = {ActorType::PatrolHorizontal, ActorType::Bouncer,
                             ActorType::LockedDoor, ActorType::BreakableBlock};
    for (int i = 0; i < 4; ++i) *singles[i] = image_of(single_types[i], 0);
    for (int c = 0; c < 2; ++c) {
        patrol_vertical_images[c] = image_of(ActorType::PatrolVertical, c);
        wanderer_images[c] = image_of(ActorType::Wanderer, c);
        ghost_images[c] = image_of(ActorType::Ghost, c);
    }
    // Eight cells are four facings of two pictures each. The tests expect Up to start at 0, Down
    // at 2, Left at 4 and Right at 6.
    for (int c = 0; c < 8; ++c) {
        chaser_images[c] = image_of(ActorType::Chaser, c);
        shooter_images[c] = image_of(ActorType::Shooter, c);
    }
    for (int c = 0; c < 3; ++c) seal_gate_images[c] = image_of(ActorType::SealGate, c);
    for (int k = 0; k < ItemKind::Count; ++k) item_icons[k] = FirstIcon + k;
    for (int t = 0; t < ActorType::Count; ++t) voice_by_type[t] = FirstVoice + t;
    hit_voice = HitVoice;
    key_sound = KeySound;
    defeat_sound = DefeatSound;
    hurt_sound = HurtSound;
    // No test here expects these sounds; -1 makes one that plays by mistake stand out in the list
    // from sounds().
    fire_sound = break_sound = unlock_sound = -1;
    fake::clear_calls();

    player.x = PX;
    player.y = PY;
    player.state = PlayerState::Normal;
    player.item = ItemKind::None;
    player.special_item = ItemKind::None;
    player.dir = Direction::Down;
}

// As the stage loader makes them: Active, animation at rest, no previous direction.
Actor* add_enemy(int8_t type, double x, double y) {
    Actor* a = push_enemy();
    a->type = type;
    // The previous position equals the current one, so the actor starts as if it had not moved.
    a->x = a->prev_x = x;
    a->y = a->prev_y = y;
    a->range = 1000;
    a->state = ActorState::Active;
    a->dir = Direction::Up;
    return a;
}

// Step 5 of the frame and the sweep right after it.
void enemy_step() {
    // Updating and drawing come first, so an actor still shows in the frame that ends its fade.
    // Tests that need to look at a Removed actor call update_draw_enemies alone.
    update_draw_enemies();
    sweep_enemies();
}

// Compares addresses only and does not read through the wanted pointer, because the actor may
// already have been swept.
bool in_list(const Actor* wanted) {
    for (Actor* a = enemy_head; a != nullptr; a = a->next) {
        if (a == wanted) return true;
    }
    return false;
}

class Enemies : public testing::Test {
protected:
    void SetUp() override { fresh_world(); }
    void TearDown() override { reset_world(); }
};

// An item defeats the enemy type with the same number, so 0 is a weapon and not an empty slot. A
// defeat uses up the weapon and leaves the slot empty, or holding the key if the enemy's flag is
// non-zero; -3 counts as well as 1. With no match the player is hit and keeps the item.
TEST_F(Enemies, ContactAtMostTwentyFiveFromAnActiveEnemy) {
    struct Case {
        int8_t type;
        int8_t actor_state;
        int8_t held;
        int8_t key_flag;
        double distance;
        std::vector<long long> sounds;
        int8_t player_state_after, held_after, actor_state_after;
    } cases[] = {
        {0, ActorState::Active, ItemKind::None, 0, 25, {HurtSound, HitVoice},
         PlayerState::Hit, ItemKind::None, ActorState::Active},
        {0, ActorState::Active, ItemKind::None, 0, 25.000001, {},
         PlayerState::Normal, ItemKind::None, ActorState::Active},
        {4, ActorState::Dying, ItemKind::None, 0, 0, {},
         PlayerState::Normal, ItemKind::None, ActorState::Dying},
        {3, ActorState::Active, 3, 0, 0, {DefeatSound, FirstVoice + 3},
         PlayerState::Normal, ItemKind::None, ActorState::Dying},
        {5, ActorState::Active, 5, 1, 25, {DefeatSound, FirstVoice + 5, KeySound},
         PlayerState::Normal, ItemKind::DoorKey, ActorState::Dying},
        {2, ActorState::Active, 2, -3, 10, {DefeatSound, FirstVoice + 2, KeySound},
         PlayerState::Normal, ItemKind::DoorKey, ActorState::Dying},
        // Another weapon, the reflector, the key and the gate item match no touchable type.
        {1, ActorState::Active, 0, 1, 0, {HurtSound, HitVoice},
         PlayerState::Hit, 0, ActorState::Active},
        {0, ActorState::Active, ItemKind::Reflector, 0, 0, {HurtSound, HitVoice},
         PlayerState::Hit, ItemKind::Reflector, ActorState::Active},
        {0, ActorState::Active, ItemKind::DoorKey, 0, 0, {HurtSound, HitVoice},
         PlayerState::Hit, ItemKind::DoorKey, ActorState::Active},
        {0, ActorState::Active, ItemKind::Special, 0, 0, {HurtSound, HitVoice},
         PlayerState::Hit, ItemKind::Special, ActorState::Active},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " held " << int(c.held)
                                        << " at " << c.distance);
        fresh_world();
        player.item = c.held;
        Actor* a = add_enemy(c.type, PX, PY);
        a->state = c.actor_state;
        a->item = c.key_flag;
        // Contact is judged by this shared value, not by the positions: the actor stands on the
        // player in each row, yet 25.000001 must count as out of reach.
        enemy_distance = c.distance;
        check_enemy_contact(a);
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_EQ(player.state, c.player_state_after);
        EXPECT_EQ(player.item, c.held_after);
        EXPECT_EQ(a->state, c.actor_state_after);
        // The fading body still needs the flag, since it is what makes the key icon appear over
        // it.
        EXPECT_EQ(a->item, c.key_flag);  // the flag itself stays
    }
}

TEST_F(Enemies, OnlyTheSixMovingKindsTouchAndOnlyTheyAreMeasured) {
    // Every type once, standing on the player; the first six types are the touchable ones.
    for (int8_t type = 0; type < ActorType::Count; ++type) {
        SCOPED_TRACE(testing::Message() << "type " << int(type));
        fresh_world();
        // Offsets 3 and 4 give a distance of exactly 5, well inside the contact range of 25.
        Actor* a = add_enemy(type, PX + 3, PY + 4);
        a->dir = 0;  // no move, so the distance measured is the one it is judged by
        // A value no measurement can give, so a type that skips the measuring leaves it standing
        // and shows up below.
        enemy_distance = -1;
        update_draw_enemies();
        bool touchable = type <= ActorType::Ghost;
        EXPECT_EQ(player.state, touchable ? PlayerState::Hit : PlayerState::Normal);
        EXPECT_EQ(enemy_distance, type < ActorType::LockedDoor ? 5.0 : -1.0);
    }
}

// New actors go to the head of the list, so the last one added is drawn first. Screen positions
// are the offset from the player plus (300, 220): the door at (-120, +200) lands on (180, 420).
TEST_F(Enemies, TheWalkVisitsEachActorOnceInListOrderAndLeavesTheCursorOnTheHead) {
    Actor* last = add_enemy(ActorType::LockedDoor, PX + 400, PY);
    Actor* middle = add_enemy(ActorType::BreakableBlock, PX + 80, PY - 40);
    Actor* first = add_enemy(ActorType::LockedDoor, PX - 120, PY + 200);
    update_draw_enemies();
    std::vector<Draw> d = draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].handle, image_of(ActorType::LockedDoor, 0));
    EXPECT_EQ(d[0].x, 180);
    EXPECT_EQ(d[0].y, 420);
    EXPECT_EQ(d[1].handle, image_of(ActorType::BreakableBlock, 0));
    EXPECT_EQ(d[1].x, 380);
    EXPECT_EQ(d[1].y, 180);
    EXPECT_EQ(d[2].x, 700);
    EXPECT_EQ(d[2].y, 220);
    // The walk uses the shared cursor and must put it back, so that the next walk starts from the
    // head.
    EXPECT_EQ(enemy_cursor, enemy_head);
    EXPECT_EQ(enemy_head, first);
    EXPECT_EQ(first->next, middle);
    EXPECT_EQ(middle->next, last);
}

TEST_F(Enemies, TheSecondEnemyOfTheWeaponsTypeInOneFrameHitsThePlayer) {
    Actor* second = add_enemy(ActorType::PatrolHorizontal, PX + 10, PY);
    // Added last and so visited first: it uses up the weapon, and the second enemy, judged later
    // in the same walk, meets a player with an empty slot.
    Actor* first = add_enemy(ActorType::PatrolHorizontal, PX - 10, PY);
    first->dir = second->dir = 0;
    player.item = ActorType::PatrolHorizontal;
    update_draw_enemies();
    EXPECT_EQ(first->state, ActorState::Dying);
    EXPECT_EQ(second->state, ActorState::Active);
    EXPECT_EQ(player.state, PlayerState::Hit);
    EXPECT_EQ(player.item, ItemKind::None);
    EXPECT_EQ(sounds(), (std::vector<long long>{DefeatSound, FirstVoice + 0, HurtSound, HitVoice}));
}

// The distance is about 22.8, so contact happens on frame 1, and that same frame already draws the
// body half transparent. Since a Dying enemy no longer touches, the player stays Normal throughout
// although both remain in place.
TEST_F(Enemies, ADefeatedKeyCarrierFadesOnElevenFramesUnderItsKey) {
    Actor* a = add_enemy(ActorType::PatrolVertical, PX + 10.5, PY - 20.25);
    a->item = 1;
    a->dir = 0;
    player.item = ActorType::PatrolVertical;
    int frames_drawn = 0;
    // Three frames more than the fade takes, to show that nothing is drawn once the actor is gone.
    for (int frame = 1; frame <= 14; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        fake::clear_calls();
        enemy_step();
        std::vector<Draw> d = draws();
        if (frame == 1) {
            EXPECT_EQ(sounds(), (std::vector<long long>{DefeatSound, FirstVoice + 1, KeySound}));
            EXPECT_EQ(player.item, ItemKind::DoorKey);
        }
        if (d.empty()) {
            EXPECT_FALSE(in_list(a));
            continue;
        }
        ++frames_drawn;
        ASSERT_EQ(d.size(), 2u);
        // 300 + 10.5 and 220 - 20.25 are 310.5 and 199.75, cut to 310 and 199.
        EXPECT_EQ(d[0].x, 310);
        EXPECT_EQ(d[0].y, 199);
        EXPECT_EQ(d[0].blend_mode, BlendAlpha);
        EXPECT_EQ(d[0].blend_value, 128);
        // The key over it, opaque, 16 pixels up and left.
        EXPECT_EQ(d[1].handle, KeyIcon);
        EXPECT_EQ(d[1].x, 294);
        EXPECT_EQ(d[1].y, 183);
        EXPECT_EQ(d[1].blend_mode, BlendNone);
    }
    EXPECT_EQ(frames_drawn, 11);
    EXPECT_EQ(enemy_count, 0);
    EXPECT_EQ(player.state, PlayerState::Normal);
}

TEST_F(Enemies, EveryFadingKindIsHalfSeenOnElevenFramesThenRemoved) {
    // The player is out of play, so no update moves, turns or touches anything.
    player.state = PlayerState::Dead;
    for (int8_t type : {ActorType::BreakableBlock, ActorType::Ghost, ActorType::Shooter}) {
        SCOPED_TRACE(testing::Message() << "type " << int(type));
        fake::clear_calls();
        Actor* a = add_enemy(type, PX, PY);
        a->state = ActorState::Dying;
        int frames = 0;
        // The cap ends the loop if an actor never leaves the list; the count of 11 then fails
        // instead of the test hanging.
        while (in_list(a) && frames < 20) {
            enemy_step();
            ++frames;
        }
        EXPECT_EQ(frames, 11);
        std::vector<Draw> d = draws();
        EXPECT_EQ(d.size(), 11u);
        for (const Draw& draw : d) EXPECT_EQ(draw.blend_mode, BlendAlpha);
        std::vector<fake::Call> blends = fake::calls_named("SetBlendMode");
        // Two calls for each of the 11 frames: blending is turned on before the body and off after
        // it. Without the second, whatever is drawn next would be half transparent too.
        ASSERT_EQ(blends.size(), 22u);
        EXPECT_EQ(blends[0].args, (std::vector<long long>{BlendAlpha, 128}));
        EXPECT_EQ(blends[1].args, (std::vector<long long>{BlendNone, 0}));
    }
}

// For the seal gate, Dying is not a fade: it shows cell 2 without blending and stays in the list
// for all 130 frames. That length covers three full periods of the gate, 41 frames each, and the
// start of a fourth.
TEST_F(Enemies, PicturesChangeEveryElevenFramesAndTheGateEveryFortyOne) {
    player.state = PlayerState::Dead;  // no update runs
    struct Case {
        int8_t type;
        int8_t state;
        int period;     // frames each picture shows; 0 for a still picture
        int first_cell;
    } cases[] = {
        {ActorType::Wanderer, ActorState::Active, 11, 0},
        {ActorType::Ghost, ActorState::Active, 11, 0},
        {ActorType::PatrolVertical, ActorState::AwaitingShot, 11, -1},  // ticks, shows nothing
        {ActorType::SealGate, ActorState::Active, 41, 0},
        {ActorType::SealGate, ActorState::Dying, 0, 2},
        {ActorType::PatrolHorizontal, ActorState::Active, 0, 0},
        {ActorType::Shooter, ActorState::AwaitingShot, 11, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " state " << int(c.state));
        fresh_world();
        // fresh_world puts the player back to Normal, so the state has to be set again for each
        // row.
        player.state = PlayerState::Dead;
        Actor* a = add_enemy(c.type, PX, PY);
        a->state = c.state;
        // Equal directions keep the four-way kinds from restarting their animation every frame;
        // base 6 is the one that goes with Right.
        a->dir = a->prev_dir = Direction::Right;
        a->anim_base = 6;
        for (int frame = 0; frame < 130; ++frame) {
            fake::clear_calls();
            enemy_step();
            std::vector<Draw> d = draws();
            if (c.first_cell < 0) {
                EXPECT_TRUE(d.empty());
                continue;
            }
            // Frames 0 to 10 give step 0, 11 to 21 step 1, and 22 is back at 0. With a period of
            // 41 the first change comes at frame 41.
            int step = c.period == 0 ? 0 : (frame / c.period) % 2;
            int cell = c.type == ActorType::Shooter ? c.first_cell + step
                                                    : (c.period == 0 ? c.first_cell : step);
            ASSERT_EQ(d.size(), 1u) << "frame " << frame;
            EXPECT_EQ(d[0].handle, image_of(c.type, cell)) << "frame " << frame;
            EXPECT_EQ(d[0].blend_mode, BlendNone);
        }
        EXPECT_EQ(a->state, c.state);
        EXPECT_EQ(a->fade_count, 0);
        // A still picture must not advance the counter at all.
        if (c.period == 0) {
            EXPECT_EQ(a->anim_tick, 0);
        }
    }
}

// The animation counter and the fade counter run side by side. With the tick at 5, six more frames
// complete the 11 of cell 0, so frames 0 to 5 show it and frames 6 to 10 show cell 1, while the
// fade still ends after 11 frames in total.
TEST_F(Enemies, ATwoFramePictureKeepsChangingWhileItFades) {
    player.state = PlayerState::Dead;
    Actor* a = add_enemy(ActorType::Ghost, PX, PY);
    a->anim_tick = 5;  // five frames into cell 0
    a->state = ActorState::Dying;
    for (int frame = 0; frame < 11; ++frame) enemy_step();
    std::vector<Draw> d = draws();
    ASSERT_EQ(d.size(), 11u);
    for (int frame = 0; frame < 11; ++frame) {
        EXPECT_EQ(d[frame].handle, image_of(ActorType::Ghost, frame < 6 ? 0 : 1)) << frame;
    }
}

TEST_F(Enemies, AFourWayTurnShowsTheNewFacingsFirstPictureAtOnce) {
    // A chaser walking left turns up toward the player above it, out of reach.
    Actor* a = add_enemy(ActorType::Chaser, PX, PY + 300);
    // Nearly standing still, it covers at most 0.23 pixels in 23 frames, so it stays far outside
    // contact range and keeps the player above it.
    a->speed = 0.01;
    a->dir = a->prev_dir = Direction::Left;
    a->anim_base = 4;
    // Tick and frame start in mid-cycle on purpose. If the turn changed only the base, the first
    // picture would be cell 1, and the next change would come after 4 frames instead of 11.
    a->anim_tick = 7;
    a->anim_frame = 1;
    std::vector<int> cells;
    for (int frame = 0; frame < 23; ++frame) {
        fake::clear_calls();
        enemy_step();
        std::vector<Draw> d = draws();
        ASSERT_EQ(d.size(), 1u);
        cells.push_back(d[0].handle - image_of(ActorType::Chaser, 0));
    }
    EXPECT_EQ(a->dir, Direction::Up);
    // Cell 0 for frames 0 to 10, cell 1 for 11 to 21, then cell 0 again on frame 22: one full
    // cycle counted from the turn.
    std::vector<int> expected(23, 0);
    for (int frame = 11; frame < 22; ++frame) expected[frame] = 1;
    EXPECT_EQ(cells, expected);
}

// Drawing compares dir with prev_dir and restarts the animation when they differ, but leaves it to
// the update to bring them together. With the player Hit no update runs, so the restart repeats
// and the second picture is never reached in 30 frames, nearly three times the usual 11.
TEST_F(Enemies, AFacingDifferenceLeftStandingRestartsEveryFrame) {
    // Nothing updates the previous direction, so the first picture of the facing stays.
    player.state = PlayerState::Hit;
    struct Case {
        int8_t prev_dir, dir, base_before;
        int cell;
    } cases[] = {
        {Direction::Left, Direction::Up, 4, 0},
        {0, Direction::Right, 0, 6},  // fresh from the stage file
        {Direction::Left, Direction::Down, 4, 2},
        {Direction::Up, Direction::Random, 4, 4},  // no facing of its own: the base stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << int(c.dir));
        fresh_world();
        player.state = PlayerState::Hit;
        Actor* a = add_enemy(ActorType::Shooter, PX + 200, PY);
        a->state = ActorState::AwaitingShot;
        a->dir = c.dir;
        a->prev_dir = c.prev_dir;
        a->anim_base = c.base_before;
        // Starts on the second picture, so the restart must already show on the first frame: with
        // Random the base stays 4, and the cell is 4 rather than 5.
        a->anim_frame = 1;
        for (int frame = 0; frame < 30; ++frame) enemy_step();
        std::vector<Draw> d = draws();
        ASSERT_EQ(d.size(), 30u);
        for (const Draw& draw : d) EXPECT_EQ(draw.handle, image_of(ActorType::Shooter, c.cell));
        EXPECT_EQ(a->prev_dir, c.prev_dir);  // drawing never writes it
    }
}

// The body's corner is cut to whole pixels first, and 16 is taken off afterwards. For -290.5 the
// corner is 9.5, cut to 9, and the icon lands at -7; subtracting first would give -6.5 and so -6.
// For -310.5 the corner is -10.5, cut to -10, and the icon is at -26, where rounding down would
// give -27.
TEST_F(Enemies, TheKeyIconShowsInEveryStateAtTheTruncatedScreenCorner) {
    player.state = PlayerState::Dead;
    struct Case {
        int8_t state;
        double x, y;  // from the player's corner
        int icon_x, icon_y;
        bool body_drawn;
    } cases[] = {
        {ActorState::Active, 10.7, -5.5, 294, 198, true},
        {ActorState::Dying, -290.5, -210.25, -7, -7, true},  // the body's corner, then 16
        {ActorState::Active, -310.5, -230.75, -26, -26, true},  // toward zero, not down
        {ActorState::AwaitingShot, 0, 0, 284, 204, true},
        {5, 40, 40, 324, 244, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state));
        fresh_world();
        player.state = PlayerState::Dead;
        Actor* a = add_enemy(ActorType::Shooter, PX + c.x, PY + c.y);
        a->state = c.state;
        a->item = 1;
        update_draw_enemies();
        std::vector<Draw> d = draws();
        // The icon does not depend on the body: in state 5 it is the only picture drawn.
        ASSERT_EQ(d.size(), c.body_drawn ? 2u : 1u);
        EXPECT_EQ(d.back().handle, KeyIcon);
        EXPECT_EQ(d.back().x, c.icon_x);
        EXPECT_EQ(d.back().y, c.icon_y);
        EXPECT_EQ(d.back().blend_mode, BlendNone);
    }
}

// The player stands 40 below the door, facing it, with the key in hand, so the door opens during
// its update, before its picture would be drawn. The body is skipped from then on, but the icon
// depends on the item flag alone and still appears once, until the sweep takes the actor away.
TEST_F(Enemies, ADoorOpenedInItsTurnStillShowsItsKeyButNotItself) {
    tile_map.block[cell_of(PY - 40)][cell_of(PX)] = 1;
    Actor* door = add_enemy(ActorType::LockedDoor, PX, PY - 40);
    door->item = 1;
    player.item = ItemKind::DoorKey;
    player.dir = Direction::Up;
    update_draw_enemies();
    std::vector<Draw> d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].handle, KeyIcon);
    EXPECT_EQ(door->state, ActorState::Removed);
    sweep_enemies();
    EXPECT_EQ(enemy_count, 0);
}

}  // namespace
