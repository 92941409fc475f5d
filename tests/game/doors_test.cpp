/*
 * Checks when a locked door or a seal gate opens for the player and what the opening changes: the
 * actor is marked Removed, its map cell stops blocking, the held item is used up and sounds play.
 * Most tests build a fresh world, put a barrier at (400, 400) and the player beside it, then run
 * either the type's own handler, the whole enemy step or a full frame. The fake platform records
 * drawing and sound calls, which the tests read back afterwards.
 */
#include "game/doors.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/assets.h"
#include "game/enemies.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/records.h"
#include "game/tile_map.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

constexpr double DoorX = 400;  // cell (10, 10)
constexpr double DoorY = 400;
constexpr int UnlockSound = 401;
constexpr int DoorVoice = 407;
constexpr int GateVoice = 408;  // the game shares one handle; apart here to tell the slot
constexpr int DoorImage = 417;

// The handles are set after init_game and the call log is cleared last, so the log holds only what
// the tested step does. Tests with a table call this again for each row, since an opening changes
// the map, the list and the player.
void fresh_world() {
    reset_world();
    init_game();
    unlock_sound = UnlockSound;
    voice_by_type[ActorType::LockedDoor] = DoorVoice;
    voice_by_type[ActorType::SealGate] = GateVoice;
    locked_door_image = DoorImage;
    fake::clear_calls();
    player.state = PlayerState::Normal;
    player.special_item = ItemKind::None;
}

// The door or gate stands on a blocking cell, as the stage loader puts it.
Actor* add_barrier(int8_t type, double x = DoorX, double y = DoorY) {
    tile_map.block[cell_of(y)][cell_of(x)] = 1;
    Actor* a = push_enemy();
    a->type = type;
    a->x = x;
    a->y = y;
    a->state = ActorState::Active;
    return a;
}

// The offsets are from the barrier's corner, so (0, 40) is flush below it and (-40, 0) flush to
// its left.
void place_player(double dx, double dy, int8_t facing, int8_t held) {
    player.x = DoorX + dx;
    player.y = DoorY + dy;
    player.dir = facing;
    player.item = held;
}

std::vector<long long> sounds() {
    std::vector<long long> out;
    for (const fake::Call& c : fake::calls_named("PlaySoundHandle")) out.push_back(c.args[0]);
    return out;
}

// Reads the actor itself, so it has to be asked before a sweep takes Removed actors off the list.
// After a full frame the tests look at enemy_count instead.
bool opened(const Actor* a) { return a->state == ActorState::Removed; }

class Doors : public testing::Test {
protected:
    void SetUp() override { fresh_world(); }
    void TearDown() override { reset_world(); }
};

// One axis must differ by exactly 40, with the player facing the barrier along it; 39.999999 is
// already too near. The other axis may be off by up to 30 either way, so 30 opens and 30.5 does
// not. Diagonal placements fail because their second offset is 40.
TEST_F(Doors, OnlyAPlayerFlushAgainstItAndFacingItOpensIt) {
    struct Case {
        double dx, dy;
        int8_t facing;
        bool opens;
    } cases[] = {
        {0, 40, Direction::Up, true},  // just below
        {0, 40, Direction::Left, false},
        {0, 40, Direction::Right, false},
        {0, 40, Direction::Down, false},
        {0, -40, Direction::Down, true},  // just above
        {0, -40, Direction::Up, false},
        {40, 0, Direction::Left, true},  // just to the right
        {40, 0, Direction::Right, false},
        {-40, 0, Direction::Right, true},  // just to the left
        {-40, 0, Direction::Left, false},
        {0, 39, Direction::Up, false},
        {0, 41, Direction::Up, false},
        {0, 39.999999, Direction::Up, false},
        {-41, 0, Direction::Right, false},
        {30, 40, Direction::Up, true},
        {-30, 40, Direction::Up, true},
        {30.5, 40, Direction::Up, false},
        {40, -30, Direction::Left, true},
        {40, 30.5, Direction::Left, false},
        {40, 40, Direction::Up, false},  // diagonal, whatever the facing
        {40, 40, Direction::Left, false},
        {-40, -40, Direction::Down, false},
        {-40, -40, Direction::Right, false},
    };
    for (int8_t type : {ActorType::LockedDoor, ActorType::SealGate}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " at " << c.dx << ","
                                            << c.dy << " facing " << int(c.facing));
            fresh_world();
            Actor* a = add_barrier(type);
            place_player(c.dx, c.dy, c.facing, type);  // the door's key or the gate's item
            // Calls the handler directly, so only its own position and facing rules are at work,
            // without the rest of the enemy walk.
            update_handler_by_type[type](a);
            EXPECT_EQ(opened(a), c.opens);
            EXPECT_EQ(tile_map.block[10][10], c.opens ? 0 : 1);
            EXPECT_EQ(player.item, c.opens ? ItemKind::None : type);
        }
    }
}

// The special slot neither opens anything nor gets used up: a key or gate item counts only in
// player.item. Going through update_draw_enemies lets the player's state have its say, so the
// right key does nothing while Reflecting or Hit.
TEST_F(Doors, OnlyTheRightItemInTheHeldSlotOfAPlayerInFullControl) {
    struct Case {
        int8_t type;
        int8_t held, special;
        int8_t player_state;
        bool opens;
    } cases[] = {
        {ActorType::LockedDoor, ItemKind::DoorKey, ItemKind::None, PlayerState::Normal, true},
        {ActorType::LockedDoor, ItemKind::None, ItemKind::DoorKey, PlayerState::Normal, false},
        {ActorType::LockedDoor, ItemKind::Special, ItemKind::None, PlayerState::Normal, false},
        {ActorType::SealGate, ItemKind::DoorKey, ItemKind::None, PlayerState::Normal, false},
        {ActorType::SealGate, ItemKind::None, ItemKind::Special, PlayerState::Normal, false},
        {ActorType::SealGate, ItemKind::Special, ItemKind::None, PlayerState::Normal, true},
        {ActorType::LockedDoor, ItemKind::DoorKey, ItemKind::None, PlayerState::Reflecting, false},
        {ActorType::LockedDoor, ItemKind::DoorKey, ItemKind::None, PlayerState::Hit, false},
        {ActorType::SealGate, ItemKind::Special, ItemKind::None, PlayerState::Dead, false},
        {ActorType::BreakableBlock, 9, ItemKind::None, PlayerState::Normal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " held " << int(c.held)
                                        << " special " << int(c.special) << " player "
                                        << int(c.player_state));
        fresh_world();
        Actor* a = add_barrier(c.type);
        place_player(0, 40, Direction::Up, c.held);
        player.special_item = c.special;
        player.state = c.player_state;
        update_draw_enemies();
        EXPECT_EQ(opened(a), c.opens);
        EXPECT_EQ(player.special_item, c.special);
        EXPECT_EQ(player.state, c.player_state);
    }
}

// The order within the log matters: the unlock sound must come before the door's voice. The gate
// has no unlock sound, in either state.
TEST_F(Doors, TheDoorSpeaksAfterItsLockAndTheGateOnlySpeaks) {
    struct Case {
        int8_t type;
        int8_t state;
        std::vector<long long> sounds;
    } cases[] = {
        {ActorType::LockedDoor, ActorState::Active, {UnlockSound, DoorVoice}},
        {ActorType::SealGate, ActorState::Active, {GateVoice}},
        {ActorType::SealGate, ActorState::Dying, {GateVoice}},  // unsealed, it opens the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " state " << int(c.state));
        fresh_world();
        Actor* a = add_barrier(c.type);
        a->state = c.state;
        place_player(-40, 0, Direction::Right, c.type);
        update_draw_enemies();
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_TRUE(opened(a));
        EXPECT_TRUE(fake::calls_named("DrawGraphAt").empty());  // gone at once, no fade
        // The opening only marks the actor; the sweep is what takes it out of the list and lowers
        // the count.
        sweep_enemies();
        EXPECT_EQ(enemy_count, 0);
    }
}

TEST_F(Doors, OneKeyOpensOneDoor) {
    // Two doors side by side, the player under both halves of their common edge.
    Actor* right = add_barrier(ActorType::LockedDoor, DoorX + 40, DoorY);
    // Added last, so it stands at the head of the list and is visited first. At x = 420 the player
    // is 20 from each door's x, within reach of both, but the left one uses up the key before the
    // right one gets its turn.
    Actor* left = add_barrier(ActorType::LockedDoor, DoorX, DoorY);
    place_player(20, 40, Direction::Up, ItemKind::DoorKey);
    update_draw_enemies();
    EXPECT_TRUE(opened(left));
    EXPECT_FALSE(opened(right));
    EXPECT_EQ(tile_map.block[10][10], 0);
    EXPECT_EQ(tile_map.block[10][11], 1);
    EXPECT_EQ(player.item, ItemKind::None);
}

// Barriers must be updated before the player's move is resolved. With the key, the 5-pixel step up
// ends at 435; if the cell were cleared later, or there is no key, the block holds the player at
// 440.
TEST_F(Doors, TheOpenedDoorsCellIsFreeForThePlayersMoveInTheSameFrame) {
    for (int8_t held : {ItemKind::DoorKey, ItemKind::None}) {
        SCOPED_TRACE(testing::Message() << "held " << int(held));
        fresh_world();
        scene = Scene::Play;
        add_barrier(ActorType::LockedDoor);
        add_barrier(ActorType::BreakableBlock, DoorX + 400, DoorY);
        place_player(0, 40, Direction::Up, held);
        fake::set_input(PadUp);
        run_frame();
        bool opens = held == ItemKind::DoorKey;
        EXPECT_DOUBLE_EQ(player.y, opens ? DoorY + 35 : DoorY + 40);
        EXPECT_EQ(enemy_count, opens ? 1 : 2);
        size_t door_draws = 0;
        for (const fake::Call& c : fake::calls_named("DrawGraphAt")) {
            // Filters by handle, because a frame draws other pictures too.
            if (c.args[2] == DoorImage) ++door_draws;
        }
        EXPECT_EQ(door_draws, opens ? 0u : 1u);
    }
}

TEST_F(Doors, AnOpeningNeverWritesOutsideTheMap) {
    // The stage loader never places one there; if one stood there, nothing would be cleared.
    tile_map.block[0][0] = 1;
    tile_map.floor[MapSize - 1][MapSize - 1] = 7;  // what a write just before row 0 would hit
    // Built by hand because add_barrier would itself write a block at the column for x = -40,
    // which is -1. The door still opens, but block[0][0] must keep its 1, so the index may not be
    // clamped to column 0 either.
    Actor* a = push_enemy();
    a->type = ActorType::LockedDoor;
    a->x = -40;
    a->y = 0;
    a->state = ActorState::Active;
    place_player(-DoorX, -DoorY, Direction::Left, ItemKind::DoorKey);  // at (0, 0), just right
    update_draw_enemies();
    EXPECT_TRUE(opened(a));
    EXPECT_EQ(tile_map.block[0][0], 1);
    EXPECT_EQ(tile_map.floor[MapSize - 1][MapSize - 1], 7);
}

}  // namespace
