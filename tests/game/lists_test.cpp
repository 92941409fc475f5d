/*
 * Exercises the global linked lists of enemies, items, fireballs, explosions and warps: pushing at
 * the head, sweeping out nodes marked Removed, the upper limit of a list, and freeing everything.
 * Each list is a head pointer, a cursor and a count that have to agree after a push or a sweep.
 * Enemies and fireballs are also tied together, since a shot refers to its shooter.
 */
#include "game/lists.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/world.h"

namespace {

class ListsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_world(); }
    void TearDown() override { reset_world(); }
};

// Builds items numbered 1..n from the head, returns them in head order.
std::vector<Item*> items_from_head(int n) {
    std::vector<Item*> nodes(n);
    // Pushes n first and 1 last, because a push goes to the head; nodes[0] is therefore the head
    // and holds kind 1.
    for (int i = n; i >= 1; --i) {
        Item* item = push_item();
        item->kind = i;
        nodes[i - 1] = item;
    }
    return nodes;
}

std::vector<int> kinds_in_list() {
    std::vector<int> kinds;
    for (Item* item = item_head; item != nullptr; item = item->next) kinds.push_back(item->kind);
    return kinds;
}

TEST_F(ListsTest, PushGoesToTheHeadAndMovesTheCursorThere) {
    Item* first = push_item();
    Item* second = push_item();
    EXPECT_EQ(item_head, second);
    EXPECT_EQ(item_cursor, second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(item_count, 2);
}

// The cases remove the head, inner neighbours, the tail and everything, which are the spots where
// relinking differs. The result is read from the list itself, not through the saved pointers, as
// those of removed nodes are no longer valid.
TEST_F(ListsTest, SweepKeepsTheOrderOfWhatRemains) {
    struct Case {
        const char* name;
        std::vector<int> removed;  // numbers 1..5 from the head
        std::vector<int> left;
    };
    const std::vector<Case> cases = {
        {"first, third and fourth", {1, 3, 4}, {2, 5}},
        {"all", {1, 2, 3, 4, 5}, {}},
        {"none", {}, {1, 2, 3, 4, 5}},
        {"only the last", {5}, {1, 2, 3, 4}},
        {"the first two", {1, 2}, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        std::vector<Item*> nodes = items_from_head(5);
        for (int n : c.removed) nodes[n - 1]->state = ItemState::Removed;
        sweep_items();
        EXPECT_EQ(kinds_in_list(), c.left);
        EXPECT_EQ(item_count, static_cast<int8_t>(c.left.size()));
        EXPECT_EQ(item_cursor, item_head);
        if (c.left.empty()) {
            EXPECT_EQ(item_head, nullptr);
        }
    }
}

TEST_F(ListsTest, SweepOfAnEmptyListChangesNothing) {
    sweep_enemies();
    sweep_items();
    sweep_fireballs();
    sweep_explosions();
    EXPECT_EQ(enemy_head, nullptr);
    EXPECT_EQ(enemy_cursor, nullptr);
    EXPECT_EQ(enemy_count, 0);
}

// 127 is the largest value of a signed byte. The refused push returns null and must leave both the
// count and the chain unchanged.
TEST_F(ListsTest, AListRefusesA128thNodeAndItsCountNeverWraps) {
    for (int i = 0; i < 127; ++i) ASSERT_NE(push_explosion(), nullptr);
    EXPECT_EQ(push_explosion(), nullptr);
    EXPECT_EQ(explosion_count, 127);
    int walked = 0;
    for (Explosion* e = explosion_head; e != nullptr; e = e->next) ++walked;
    EXPECT_EQ(walked, 127);
}

// Without the clearing, a shot would keep a pointer to a freed actor.
TEST_F(ListsTest, FreeingAShooterClearsTheReferenceOfItsShotsOnly) {
    Actor* shooter = push_enemy();
    Actor* other = push_enemy();
    Fireball* own = push_fireball();
    own->owner = shooter;
    Fireball* foreign = push_fireball();
    foreign->owner = other;
    shooter->state = ActorState::Removed;
    sweep_enemies();
    EXPECT_EQ(own->owner, nullptr);
    EXPECT_EQ(foreign->owner, other);
    EXPECT_EQ(enemy_count, 1);
}

TEST_F(ListsTest, FreeAllListsEmptiesEveryHeadAndLeavesTheCounts) {
    push_enemy();
    push_item();
    push_fireball();
    push_explosion();
    push_warp();
    free_all_lists();
    EXPECT_EQ(enemy_head, nullptr);
    EXPECT_EQ(item_head, nullptr);
    EXPECT_EQ(fireball_head, nullptr);
    EXPECT_EQ(explosion_head, nullptr);
    EXPECT_EQ(warp_head, nullptr);
    EXPECT_EQ(enemy_count, 1);  // the stage load reads the counts anew
}

}  // namespace
