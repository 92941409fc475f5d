/*
 * Walks each of the game's five linked lists from its head and returns the first broken rule as a
 * sentence, or an empty string. One template serves all five node types, and the enemies then get
 * a second pass over their kinds, which can count on the first walk having found an end to the
 * list. Nothing is changed on the way.
 */
#include "tests/support/list_checks.h"

#include "game/lists.h"
#include "game/records.h"

namespace {

// The removed state is 4 in every list but the warps', where 4 only hides a warp for good.
template <class Node>
std::string check_list(const char* name, Node* head, Node* cursor, int8_t count, bool sweeps) {
    int length = 0;
    for (Node* node = head; node != nullptr; node = node->next) {
        // Also ends a walk round a loop of links.
        if (++length > ListCapacity) return std::string(name) + ": more than 127 nodes linked";
        if (sweeps && node->state == 4) return std::string(name) + ": a removed node left unswept";
    }
    // A list of 3 linked nodes with a stored count of 2 is reported as "count 2 for 3 linked
    // nodes".
    if (length != count) {
        return std::string(name) + ": count " + std::to_string(count) + " for " + std::to_string(length) +
               " linked nodes";
    }
    if (cursor != head) return std::string(name) + ": the cursor is off the head";
    return "";
}

}  // namespace

std::string broken_list_invariant() {
    for (const std::string& fault : {
             check_list("enemies", enemy_head, enemy_cursor, enemy_count, true),
             check_list("items", item_head, item_cursor, item_count, true),
             check_list("fireballs", fireball_head, fireball_cursor, fireball_count, true),
             check_list("explosions", explosion_head, explosion_cursor, explosion_count, true),
             check_list("warps", warp_head, warp_cursor, warp_count, false),
         }) {
        if (!fault.empty()) return fault;
    }
    for (const Actor* a = enemy_head; a != nullptr; a = a->next) {
        if (a->type < 0 || a->type >= ActorType::Count) {
            return "enemies: a node of kind " + std::to_string(a->type);
        }
    }
    return "";
}
