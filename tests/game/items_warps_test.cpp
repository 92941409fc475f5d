/*
 * Checks pickup and teleport by distance, the pictures and sounds requested from the platform, and
 * the order in which list nodes are handled. A test builds its world with fresh_world, adds nodes
 * through add_item or add_warp, runs update_draw_items or update_draw_warps, and reads the outcome
 * from the global player, the nodes and the fake platform's call record. Lists and player are
 * globals, so tests that loop over cases rebuild the world for each one. A taken item is only
 * marked Removed and stays linked until sweep_items runs.
 */
#include "game/items_warps.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/assets.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/records.h"
#include "platform/platform.h"
#include "tests/fake/fake_platform.h"
#include "tests/support/world.h"

namespace {

using Draw = std::vector<long long>;  // x, y, handle, transparent

// Handles sit in separate ranges, items 700 to 708 and warps 801 to 803, so the handle in a
// recorded call tells which picture was drawn.
constexpr int FirstItemImage = 700;
constexpr int FirstWarpImage = 801;
constexpr int PickupSound = 901;
constexpr int WarpSound = 902;
// Expected screen spots are the node's position minus the player's plus (300, 220): a node at
// (500, 480) belongs at (400, 220).
constexpr double PlayerX = 400;
constexpr double PlayerY = 480;

std::vector<Draw> draws() { return fake::args_of("DrawGraphAt"); }

// Compares the whole argument list, so a play of this handle counts only when both further
// arguments are 1.
size_t sounds_played(int handle) {
    size_t n = 0;
    for (const fake::Call& c : fake::calls_named("PlaySoundHandle")) {
        if (c.args == std::vector<long long>{handle, 1, 1}) ++n;
    }
    return n;
}

// Must run before nodes are added, because it begins with reset_world. Afterwards the handle
// globals hold the numbers the expectations are built from.
void fresh_world() {
    reset_world();
    for (int k = 0; k < 9; ++k) item_images[k] = FirstItemImage + k;
    for (int i = 0; i < 3; ++i) warp_images[i] = FirstWarpImage + i;
    pickup_sound = PickupSound;
    warp_sound = WarpSound;
    scene = Scene::Play;
    player.x = PlayerX;
    player.y = PlayerY;
    player.item = ItemKind::None;
    player.special_item = ItemKind::None;
    player.dir = Direction::Down;
    player.prev_dir = Direction::Up;
    player.anim_base = 2;
}

// Lines of a stage file are pushed in file order, so the list walks them newest first.
Item* add_item(int32_t kind, double x, double y) {
    Item* item = push_item();
    item->kind = kind;
    item->x = x;
    item->y = y;
    return item;
}

Warp* add_warp(int32_t kind, double x, double y, double dest_x, double dest_y) {
    Warp* warp = push_warp();
    warp->kind = kind;
    warp->x = x;
    warp->y = y;
    warp->dest_x = dest_x;
    warp->dest_y = dest_y;
    // Only the low byte decides: 256 narrows to 0 and starts Active, 255 narrows to -1 and starts
    // Hidden.
    warp->state = static_cast<int8_t>(kind) == 0 ? WarpState::Active : WarpState::Hidden;
    return warp;
}

// Grows the enemy list, or shrinks it through one sweep, to n actors.
void set_actor_total(int n) {
    while (enemy_count < n) push_enemy();
    // Zero when the loop above has just grown the list, so nothing is marked then. With 12 actors
    // and n = 9 it is 3, and the three nodes nearest the head are marked.
    int extra = enemy_count - n;
    for (Actor* a = enemy_head; a != nullptr && extra > 0; a = a->next, --extra) {
        a->state = ActorState::Removed;
    }
    sweep_enemies();
}

// Compares field by field, so a failure names the field that changed. The caller passes a copy of
// the player taken before the update, with the expected changes written into it.
void expect_same_player(const Actor& e) {
    const Actor& p = player;
    EXPECT_EQ(p.x, e.x);
    EXPECT_EQ(p.y, e.y);
    EXPECT_EQ(p.prev_x, e.prev_x);
    EXPECT_EQ(p.prev_y, e.prev_y);
    EXPECT_EQ(p.vx, e.vx);
    EXPECT_EQ(p.vy, e.vy);
    EXPECT_EQ(p.item, e.item);
    EXPECT_EQ(p.special_item, e.special_item);
    EXPECT_EQ(p.state, e.state);
    EXPECT_EQ(p.slide, e.slide);
    EXPECT_EQ(p.dir, e.dir);
    EXPECT_EQ(p.prev_dir, e.prev_dir);
    EXPECT_EQ(p.anim_base, e.anim_base);
    EXPECT_EQ(p.anim_tick, e.anim_tick);
    EXPECT_EQ(p.anim_frame, e.anim_frame);
    EXPECT_EQ(p.fade_count, e.fade_count);
}

// Runs the check once for every player state in every scene, each in a fresh world.
template <class Check>
void in_every_scene_and_state(Check check) {
    // Four states times six scenes give 24 runs. State and scene are set after fresh_world, which
    // would otherwise put the scene back to Play, and the check may change neither.
    for (int8_t state : {PlayerState::Normal, PlayerState::Hit, PlayerState::Dead,
                         PlayerState::Reflecting}) {
        for (int8_t s : {Scene::Intro, Scene::Play, Scene::StageClear, Scene::GameOver,
                         Scene::ClearPicture, Scene::Ended}) {
            SCOPED_TRACE(testing::Message() << "state " << int(state) << " scene " << int(s));
            fresh_world();
            player.state = state;
            scene = s;
            check();
            EXPECT_EQ(scene, s);
            EXPECT_EQ(player.state, state);
        }
    }
}

class ItemsWarpsTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_world(); }
    void TearDown() override { reset_world(); }
};

// The limit is inclusive and measured in a straight line: (12, 16) is exactly 20 away and counts,
// while (14.2, 14.2) is about 20.08 away and does not, although each axis alone is below 20.
TEST_F(ItemsWarpsTest, AnItemIsTakenWithinTwentyPixelsOfTheCentres) {
    struct Case {
        double dx, dy;
        bool taken;
    };
    const Case cases[] = {
        {0, 0, true},    {20, 0, true},         {0, -20, true},         {12, 16, true},
        {-16, 12, true}, {20.001, 0, false},    {0, 20.001, false},     {14.2, 14.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // SetUp runs once per test, not per case; without this an item taken in one case would
        // still be in the player's slot in the next.
        fresh_world();
        Item* item = add_item(3, PlayerX + c.dx, PlayerY + c.dy);
        update_draw_items();
        // The item is drawn even on the frame it is taken. The casts drop the fraction, so an
        // offset of (14.2, 14.2) gives (314, 234).
        EXPECT_EQ(draws(), (std::vector<Draw>{{static_cast<long long>(300 + c.dx),
                                               static_cast<long long>(220 + c.dy),
                                               FirstItemImage + 3, 1}}));
        EXPECT_EQ(sounds_played(PickupSound), c.taken ? 1u : 0u);
        EXPECT_EQ(player.item, c.taken ? 3 : ItemKind::None);
        EXPECT_EQ(item->state, c.taken ? ItemState::Removed : ItemState::Lying);
        // The node is read through its pointer before this call, since the sweep takes a Removed
        // item out of the list.
        sweep_items();
        EXPECT_EQ(item_count, c.taken ? 0 : 1);
    }
}

TEST_F(ItemsWarpsTest, EachKindGoesToItsSlotReplacingWhatWasThere) {
    struct Slots {
        int8_t held, special;
    };
    // Full slots show that a pickup overwrites the old content; the slot that is not concerned
    // must keep what it held.
    const Slots before[] = {{ItemKind::DoorKey, ItemKind::Special},
                            {ItemKind::Special, ItemKind::DoorKey},
                            {ItemKind::None, ItemKind::None}};
    for (int8_t kind = 0; kind < ItemKind::Count; ++kind) {
        for (const Slots& b : before) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " held " << int(b.held)
                                            << " special " << int(b.special));
            fresh_world();
            player.item = b.held;
            player.special_item = b.special;
            add_item(kind, PlayerX, PlayerY);
            update_draw_items();
            EXPECT_EQ(player.item, kind < 7 ? kind : b.held);
            EXPECT_EQ(player.special_item, kind < 7 ? b.special : kind);
        }
    }
}

TEST_F(ItemsWarpsTest, ItemsAreTakenInEverySceneAndPlayerState) {
    in_every_scene_and_state([] {
        player.slide = SlideState::Left;
        add_item(ItemKind::Reflector, PlayerX + 5, PlayerY - 5);
        update_draw_items();
        EXPECT_EQ(player.item, ItemKind::Reflector);
        EXPECT_EQ(item_head->state, ItemState::Removed);
    });
}

// The walk goes door key, special, 4, 2. Kind 4 enters the slot and is then replaced by kind 2, so
// among items for the same slot the one pushed first wins. Each of the three in reach plays the
// sound.
TEST_F(ItemsWarpsTest, TwoItemsInReachAreBothTakenAndTheFilesEarlierOneStays) {
    add_item(2, PlayerX + 10, PlayerY);        // first line of the file
    add_item(4, PlayerX, PlayerY + 10);        // second
    add_item(ItemKind::Special, PlayerX - 300, PlayerY);  // out of reach
    add_item(ItemKind::DoorKey, PlayerX, PlayerY - 3);    // last line
    update_draw_items();
    std::vector<Draw> seen = draws();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0][2], FirstItemImage + 7) << "newest first";
    EXPECT_EQ(seen[3][2], FirstItemImage + 2);
    EXPECT_EQ(sounds_played(PickupSound), 3u);
    EXPECT_EQ(player.item, 2);
    EXPECT_EQ(player.special_item, ItemKind::DoorKey);
    EXPECT_EQ(item_cursor, item_head) << "the walk leaves the cursor on the head";
    sweep_items();
    ASSERT_EQ(item_count, 1);
    EXPECT_EQ(item_head->kind, ItemKind::Special);
}

// As a signed byte 256 becomes 0, 264 becomes 8 and -250 becomes 6, all usable. 300 becomes 44,
// which like 9, -1 and 127 is neither drawn nor taken.
TEST_F(ItemsWarpsTest, OnlyTheLowByteOfAKindCountsAndUnknownKindsLieUntouched) {
    struct Case {
        int32_t kind;
        bool usable;
        int8_t held, special;
    };
    const Case cases[] = {
        {256, true, 0, ItemKind::None},         {264, true, ItemKind::None, 8},
        {-250, true, 6, ItemKind::None},        {9, false, ItemKind::None, ItemKind::None},
        {-1, false, ItemKind::None, ItemKind::None}, {300, false, ItemKind::None, ItemKind::None},
        {127, false, ItemKind::None, ItemKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fresh_world();
        Item* item = add_item(c.kind, PlayerX, PlayerY);
        update_draw_items();
        // No sweep runs between the two updates, so a usable item already marked Removed is drawn
        // and taken again; hence two pictures and two sounds.
        update_draw_items();
        EXPECT_EQ(draws().size(), c.usable ? 2u : 0u) << "no picture for an unknown kind";
        EXPECT_EQ(sounds_played(PickupSound), c.usable ? 2u : 0u);
        EXPECT_EQ(item->state, c.usable ? ItemState::Removed : ItemState::Lying);
        EXPECT_EQ(player.item, c.held);
        EXPECT_EQ(player.special_item, c.special);
    }
}

TEST_F(ItemsWarpsTest, AnOpenWarpShowsEachOfItsTwoCellsForTwentyOneFrames) {
    for (int32_t kind : {0, 256, -512}) {
        SCOPED_TRACE(kind);
        fresh_world();
        add_warp(kind, PlayerX - 100, PlayerY + 40, 0, 0);
        for (int frame = 1; frame <= 90; ++frame) {
            fake::clear_calls();
            update_draw_warps();
            // Frames 1 to 21 give 0, frames 22 to 42 give 1, and frame 43 is back at 0.
            long long cell = ((frame - 1) / 21) % 2;
            ASSERT_EQ(draws(), (std::vector<Draw>{{200, 260, FirstWarpImage + cell, 1}}))
                << "frame " << frame;
        }
        EXPECT_EQ(warp_head->state, WarpState::Active);
    }
}

// The count has to be exactly nine when a warp update looks at it. Going from ten to eight in one
// sweep skips nine and leaves the warp hidden; once open, it stays open when the count rises
// again.
TEST_F(ItemsWarpsTest, HiddenWarpsOpenOnTheFirstFrameThatBeginsWithNineActors) {
    struct Case {
        const char* name;
        int32_t kind;
        std::vector<int> counts;  // actors at the start of each frame
        int revealed_on;          // index of the frame, -1 for never
    };
    const Case cases[] = {
        {"twelve down to eight", 1, {12, 11, 10, 10, 9, 9, 8, 3}, 4},
        {"ten to eight in one sweep", 2, {12, 10, 8, 8, 7}, -1},
        {"nine from the start", -3, {9, 9, 9}, 0},
        {"low byte not zero", 255, {9, 8}, 0},
        {"back above nine", 7, {9, 10, 12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_world();
        Warp* warp = add_warp(c.kind, PlayerX + 200, PlayerY, 0, 0);
        ASSERT_EQ(warp->state, WarpState::Hidden);
        for (size_t f = 0; f < c.counts.size(); ++f) {
            SCOPED_TRACE(f);
            set_actor_total(c.counts[f]);
            fake::clear_calls();
            update_draw_warps();
            bool active = c.revealed_on >= 0 && static_cast<int>(f) >= c.revealed_on;
            // The picture comes one frame after the state, because a warp that enters the update
            // Hidden is not drawn in it. In the first case index 4 opens the warp and index 5 is
            // the first with a draw.
            bool drawn = c.revealed_on >= 0 && static_cast<int>(f) > c.revealed_on;
            EXPECT_EQ(warp->state, active ? WarpState::Active : WarpState::Hidden);
            const std::vector<Draw> shown = {{500, 220, FirstWarpImage + 2, 1}};
            EXPECT_EQ(draws(), drawn ? shown : std::vector<Draw>{});
            EXPECT_EQ(warp->anim_tick, 0) << "a revealed warp is a still picture";
        }
    }
}

TEST_F(ItemsWarpsTest, AWarpMovesOnlyThePlayersPositionWithinTwentyPixelsOfItsCorner) {
    struct Case {
        double dx, dy;
        bool moved;
    };
    const Case cases[] = {
        {0, 0, true},         {20, 0, true},       {0, -20, true},      {-12, 16, true},
        {20.001, 0, false},   {0, -20.001, false}, {14.2, -14.2, false},
    };
    for (int32_t kind : {0, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << c.dx << ", " << c.dy);
            fresh_world();
            player.prev_x = 1;
            player.prev_y = 2;
            player.vx = 7.5;
            player.slide = SlideState::Right;
            player.state = PlayerState::Reflecting;
            player.item = ItemKind::Weapon5;
            player.special_item = ItemKind::Special;
            Warp* warp = add_warp(kind, PlayerX + c.dx, PlayerY + c.dy, 1200, 80);
            // Kind 5 starts Hidden and would stay so without nine actors, so it is opened by hand.
            warp->state = WarpState::Active;
            // Copied after every field is set and before the update. Only x and y are altered for
            // a teleport, so a change to the previous position, velocity, slide or item slots
            // fails the comparison.
            Actor expected = player;
            if (c.moved) {
                expected.x = 1200;
                expected.y = 80;
            }
            Warp warp_before = *warp;
            update_draw_warps();
            expect_same_player(expected);
            EXPECT_EQ(sounds_played(WarpSound), c.moved ? 1u : 0u);
            EXPECT_EQ(warp->state, WarpState::Active);
            EXPECT_EQ(warp->dest_x, warp_before.dest_x);
        }
    }
}

TEST_F(ItemsWarpsTest, WarpsMoveThePlayerInEverySceneAndState) {
    in_every_scene_and_state([] {
        add_warp(0, PlayerX, PlayerY, 80, 120);
        update_draw_warps();
        EXPECT_EQ(player.x, 80);
        EXPECT_EQ(player.y, 120);
    });
}

// An offset of 20 is just in reach. The warp is skipped for drawing while Hidden, then opens and
// tests the distance within the same update.
TEST_F(ItemsWarpsTest, AHiddenWarpCanMoveThePlayerOnTheFrameItOpens) {
    set_actor_total(9);
    add_warp(1, PlayerX + 20, PlayerY, 640, 640);
    update_draw_warps();
    EXPECT_EQ(player.x, 640);
    EXPECT_EQ(player.y, 640);
    EXPECT_TRUE(draws().empty()) << "moved before it was ever drawn";
    EXPECT_EQ(sounds_played(WarpSound), 1u);
}

TEST_F(ItemsWarpsTest, ADestinationInReachOfAnotherWarpMovesThePlayerOn) {
    // Later in the list: on the same frame; earlier: on the next.
    for (bool onward_later : {true, false}) {
        SCOPED_TRACE(onward_later ? "onward warp later in the list" : "earlier in the list");
        fresh_world();
        // Pushed first means walked last: by its turn the player stands at (1010, 1000), 10 pixels
        // away, and is sent on to (200, 200) in the same update.
        if (onward_later) add_warp(0, 1000, 1000, 200, 200);
        add_warp(0, PlayerX, PlayerY, 1010, 1000);
        // Pushed last means walked first, while the player is still at (400, 480), so it can act
        // only in the second update.
        if (!onward_later) add_warp(0, 1000, 1000, 200, 200);

        update_draw_warps();
        EXPECT_EQ(sounds_played(WarpSound), onward_later ? 2u : 1u);
        EXPECT_EQ(player.x, onward_later ? 200 : 1010);
        fake::clear_calls();
        update_draw_warps();
        EXPECT_EQ(player.x, 200);
        EXPECT_EQ(sounds_played(WarpSound), onward_later ? 0u : 1u);
    }
}

TEST_F(ItemsWarpsTest, WhatIsDrawnAfterATeleportIsPlacedFromTheNewPosition) {
    add_warp(0, 1100, 1000, 0, 0);                  // walked second
    add_warp(0, PlayerX, PlayerY, 1000, 1000);      // walked first
    add_item(1, 960, 1040);
    update_draw_warps();
    update_draw_items();
    std::vector<Draw> seen = draws();
    ASSERT_EQ(seen.size(), 3u);
    // Each node is placed from the player's position at its turn. The first warp uses (400, 480)
    // and then moves the player to (1000, 1000), so the second is drawn at x 1100 - 1000 + 300 =
    // 400 and the item at (260, 260).
    EXPECT_EQ(seen[0], (Draw{300, 220, FirstWarpImage, 1})) << "drawn before the move";
    EXPECT_EQ(seen[1], (Draw{400, 220, FirstWarpImage, 1}));
    EXPECT_EQ(seen[2], (Draw{260, 260, FirstItemImage + 1, 1}));
    EXPECT_EQ(warp_cursor, warp_head);
}

}  // namespace
