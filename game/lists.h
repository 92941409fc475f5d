// The five object lists. Each has a head, an iteration cursor that rests on the head between
// walks, and a signed 8-bit count; a list never holds more than 127 nodes.
#pragma once

#include <cstdint>

#include "game/records.h"

constexpr int8_t ListCapacity = 127;

extern Actor* enemy_head;
extern Actor* enemy_cursor;
extern int8_t enemy_count;

extern Item* item_head;
extern Item* item_cursor;
extern int8_t item_count;

extern Fireball* fireball_head;
extern Fireball* fireball_cursor;
extern int8_t fireball_count;

extern Explosion* explosion_head;
extern Explosion* explosion_cursor;
extern int8_t explosion_count;

extern Warp* warp_head;
extern Warp* warp_cursor;
extern int8_t warp_count;

// Push a new zeroed node at the head of its list: the cursor moves to it and the count rises by
// one. A full list, or a failed allocation, makes no node and returns nullptr.
Actor* push_enemy();
Item* push_item();
Fireball* push_fireball();
Explosion* push_explosion();
Warp* push_warp();

// A pass over a list: one step per counted node, from the cursor (which rests on the head) on;
// the cursor goes back to the head after. No list gains a node while it is walked.
template <class Node>
void walk_list(Node* head, Node*& cursor, int8_t count, void (*visit)(Node*)) {
    for (int8_t step = 0; step < count; ++step) {
        Node* node = cursor;
        cursor = node->next;
        visit(node);
    }
    cursor = head;
}

// Free every node in the Removed state (4), keeping the order of the rest; the cursor ends on
// the head. Freeing an enemy also clears every shot's reference to it.
void sweep_enemies();
void sweep_items();
void sweep_fireballs();
void sweep_explosions();

// Free every node of all five lists by following the links (enemies, fireballs, explosions,
// warps, items); heads and cursors become empty. Counts are left alone.
void free_all_lists();
