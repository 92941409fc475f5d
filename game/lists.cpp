/*
 * Owns the player and the five linked lists of game objects, with one set of templates doing the
 * work for every node type. A push puts a zeroed node at the head; other code ends an object by
 * setting its state to Removed, and a later sweep unlinks and deletes it. Keeping deletion out of
 * the walks means a visited node stays valid until its pass is over. Head, cursor and count must
 * change together, because walks start at the cursor and stop by the count.
 */
#include "game/lists.h"

#include <new>

Actor player;

Actor* enemy_head;
Actor* enemy_cursor;
int8_t enemy_count;

Item* item_head;
Item* item_cursor;
int8_t item_count;

Fireball* fireball_head;
Fireball* fireball_cursor;
int8_t fireball_count;

Explosion* explosion_head;
Explosion* explosion_cursor;
int8_t explosion_count;

Warp* warp_head;
Warp* warp_cursor;
int8_t warp_count;

namespace {

template <class Node>
Node* push_node(Node*& head, Node*& cursor, int8_t& count) {
    // The count is a signed byte: a 128th node would wrap it and break every walk.
    if (count >= ListCapacity) return nullptr;
    Node* node = new (std::nothrow) Node{};
    if (node == nullptr) return nullptr;
    node->next = head;
    head = node;
    cursor = node;
    ++count;
    return node;
}

template <class Node>
void no_release(Node*) {}

// A shot must never reach a freed shooter through its owner reference.
void forget_owner(Actor* actor) {
    for (Fireball* shot = fireball_head; shot != nullptr; shot = shot->next) {
        if (shot->owner == actor) shot->owner = nullptr;
    }
}

template <class Node>
void sweep_list(Node*& head, Node*& cursor, int8_t& count, int8_t removed,
                void (*release)(Node*)) {
    if (count == 0) return;
    cursor = head;
    // Removed nodes at the front have no predecessor to relink, so they go first. The count is
    // tested before the cursor is read, as the cursor is null once the last node is gone.
    while (count != 0 && cursor->state == removed) {
        Node* gone = cursor;
        cursor = cursor->next;
        release(gone);
        delete gone;
        --count;
    }
    head = cursor;
    if (count == 0) return;
    Node* trailing = head;
    // trailing is the last kept node and stays put after a removal. With A kept, B and C removed
    // and D kept, A is linked to C, then to D, and only then does trailing move on to D.
    for (Node* node = head->next; node != nullptr; node = trailing->next) {
        if (node->state == removed) {
            trailing->next = node->next;
            release(node);
            delete node;
            --count;
        } else {
            trailing = node;
        }
    }
    cursor = head;
}

template <class Node>
void free_list(Node*& head, Node*& cursor) {
    while (head != nullptr) {
        Node* gone = head;
        // The link must be read before its node is deleted.
        head = head->next;
        delete gone;
    }
    cursor = nullptr;
}

}  // namespace

Actor* push_enemy() { return push_node(enemy_head, enemy_cursor, enemy_count); }
Item* push_item() { return push_node(item_head, item_cursor, item_count); }
Fireball* push_fireball() { return push_node(fireball_head, fireball_cursor, fireball_count); }
Explosion* push_explosion() {
    return push_node(explosion_head, explosion_cursor, explosion_count);
}
Warp* push_warp() { return push_node(warp_head, warp_cursor, warp_count); }

void sweep_enemies() {
    // Only enemies need a release step, since shots point back at their shooters.
    sweep_list(enemy_head, enemy_cursor, enemy_count, ActorState::Removed, forget_owner);
}
void sweep_items() {
    sweep_list(item_head, item_cursor, item_count, ItemState::Removed, no_release<Item>);
}
void sweep_fireballs() {
    sweep_list(fireball_head, fireball_cursor, fireball_count, FireballState::Removed,
               no_release<Fireball>);
}
void sweep_explosions() {
    sweep_list(explosion_head, explosion_cursor, explosion_count, ExplosionState::Removed,
               no_release<Explosion>);
}

// The counts must be zeroed before the next walk, which steps by count and would otherwise follow
// a null cursor.
void free_all_lists() {
    free_list(enemy_head, enemy_cursor);
    free_list(fireball_head, fireball_cursor);
    free_list(explosion_head, explosion_cursor);
    free_list(warp_head, warp_cursor);
    free_list(item_head, item_cursor);
}
