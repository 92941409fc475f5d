/*
 * Copies the game's global state into plain values and writes it back later. List nodes are kept
 * by value, and restoring makes them again through the game's push functions, so they may sit at
 * other addresses than before. A fireball's pointer to its owner therefore travels as an index
 * into the enemies. The two functions must stay in step: a global added to one needs its place in
 * the other.
 */
#include "tools/find_replay/game_snapshot.h"

#include <cstddef>

#include "game/enemies.h"
#include "game/lists.h"
#include "game/main_loop.h"
#include "game/map_view.h"
#include "game/player.h"
#include "game/random.h"
#include "game/scenes.h"
#include "game/stage_loader.h"
#include "game/title_menu.h"

namespace {

// The copies keep their old next pointers, which mean nothing once the lists are freed;
// rebuild_list does not follow them.
template <class Node>
std::vector<Node> copy_list(const Node* head) {
    std::vector<Node> nodes;
    for (const Node* n = head; n != nullptr; n = n->next) nodes.push_back(*n);
    return nodes;
}

// Pushed tail first, so the list comes back in its own order; the links are made anew.
template <class Node>
std::vector<Node*> rebuild_list(const std::vector<Node>& nodes, Node* (*push)(), int8_t& count) {
    std::vector<Node*> made(nodes.size(), nullptr);
    count = 0;
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty list skips the loop. Nodes A, B, C are pushed as C, B, A.
    for (size_t i = nodes.size(); i-- > 0;) {
        Node* node = push();
        // Copying the saved node overwrites the whole record, so the link made by the push is set
        // aside and put back.
        Node* next = node->next;
        *node = nodes[i];
        node->next = next;
        // Kept at the saved index, so that a stored owner index finds the new node.
        made[i] = node;
    }
    return made;
}

}  // namespace

GameSnapshot take_snapshot() {
    GameSnapshot s;
    s.enemies = copy_list(enemy_head);
    s.items = copy_list(item_head);
    s.fireballs = copy_list(fireball_head);
    for (const Fireball& shot : s.fireballs) {
        // An owner that is the third enemy is stored as 2. With no owner, or one no longer in the
        // list, it stays -1 and comes back as nullptr. Addresses are only compared, so the owner
        // is not read through.
        int owner = -1;
        int index = 0;
        for (const Actor* a = enemy_head; a != nullptr; a = a->next, ++index) {
            if (a == shot.owner) owner = index;
        }
        s.fireball_owners.push_back(owner);
    }
    s.explosions = copy_list(explosion_head);
    s.warps = copy_list(warp_head);
    const int8_t counts[5] = {enemy_count, item_count, fireball_count, explosion_count, warp_count};
    for (int i = 0; i < 5; ++i) s.counts[i] = counts[i];
    s.player = player;
    s.map = tile_map;
    const int8_t flow[8] = {game_running, in_game,  stage_number, retry_pending, force_image_reload,
                            scene,        confirm_hold, save_hold};
    for (int i = 0; i < 8; ++i) s.flow[i] = flow[i];
    s.frame_times[0] = last_frame_time;
    s.frame_times[1] = last_title_frame_time;
    s.goal[0] = goal_x;
    s.goal[1] = goal_y;
    s.background[0] = bg_offset_x;
    s.background[1] = bg_offset_y;
    s.background_frame[0] = bg_frame;
    s.background_frame[1] = bg_tick;
    s.intro_timer = intro_timer;
    s.clear_picture_x = clear_picture_x;
    s.enemy_distance = enemy_distance;
    s.menu[0] = menu_cursor;
    s.menu[1] = up_repeat;
    s.menu[2] = down_repeat;
    s.random_state = random_state_now();
    return s;
}

void restore_snapshot(const GameSnapshot& s) {
    free_all_lists();
    // The enemies are rebuilt before the fireballs, whose owners need the new addresses.
    std::vector<Actor*> enemies = rebuild_list(s.enemies, push_enemy, enemy_count);
    rebuild_list(s.items, push_item, item_count);
    std::vector<Fireball*> shots = rebuild_list(s.fireballs, push_fireball, fireball_count);
    for (size_t i = 0; i < shots.size(); ++i) {
        int owner = s.fireball_owners[i];
        shots[i]->owner = owner < 0 ? nullptr : enemies[owner];
    }
    rebuild_list(s.explosions, push_explosion, explosion_count);
    rebuild_list(s.warps, push_warp, warp_count);
    // Counts as they were, not as rebuilt: a count may differ from its list's length.
    enemy_count = s.counts[0];
    item_count = s.counts[1];
    fireball_count = s.counts[2];
    explosion_count = s.counts[3];
    warp_count = s.counts[4];
    // The cursors are not saved, because between two frames they rest on the heads.
    enemy_cursor = enemy_head;
    item_cursor = item_head;
    fireball_cursor = fireball_head;
    explosion_cursor = explosion_head;
    warp_cursor = warp_head;
    player = s.player;
    tile_map = s.map;
    game_running = s.flow[0];
    in_game = s.flow[1];
    stage_number = s.flow[2];
    retry_pending = s.flow[3];
    force_image_reload = s.flow[4];
    scene = s.flow[5];
    confirm_hold = s.flow[6];
    save_hold = s.flow[7];
    last_frame_time = s.frame_times[0];
    last_title_frame_time = s.frame_times[1];
    goal_x = s.goal[0];
    goal_y = s.goal[1];
    bg_offset_x = s.background[0];
    bg_offset_y = s.background[1];
    bg_frame = s.background_frame[0];
    bg_tick = s.background_frame[1];
    intro_timer = s.intro_timer;
    clear_picture_x = s.clear_picture_x;
    enemy_distance = s.enemy_distance;
    menu_cursor = s.menu[0];
    up_repeat = s.menu[1];
    down_repeat = s.menu[2];
    // With the generator put back too, the same input tried twice from one snapshot meets the same
    // random numbers.
    seed_random(s.random_state);
}
