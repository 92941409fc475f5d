/*
 * Draws the items and warps and, in the same visit, applies their effect on the player. A touched
 * item writes its kind into one of the player's two slots and is only marked Removed; sweep_items
 * frees it later in the frame, so the walk never loses a node under it. A warp of kind 0 animates
 * at once, while other kinds wait for the enemy count to reach a fixed value. Touching an Active
 * warp moves the player to its destination.
 */
#include "game/items_warps.h"

#include <cstdint>

#include "game/assets.h"
#include "game/camera.h"
#include "game/geometry.h"
#include "game/lists.h"
#include "game/records.h"
#include "platform/platform.h"

namespace {

constexpr double PickUpReach = 20.0;
constexpr double WarpReach = 20.0;
constexpr double CentreOffset = 20.0;
constexpr int8_t WarpsRevealedAtCount = 9;
constexpr int8_t WarpFrameTicks = 20;
constexpr int RevealedWarpPicture = 2;

// Which of the player's two slots a picked-up kind goes into.
int8_t Actor::* const slot_by_kind[ItemKind::Count] = {
    &Actor::item, &Actor::item, &Actor::item, &Actor::item,         &Actor::item,
    &Actor::item, &Actor::item, &Actor::special_item, &Actor::special_item,
};

// Only the low 8 bits of a kind count, as a signed byte.
int8_t low_byte(int32_t kind) { return static_cast<int8_t>(kind); }

// Guards two table lookups, the picture and the slot, so both tables need an entry for each kind
// below Count.
bool known_item(int8_t kind) { return kind >= 0 && kind < ItemKind::Count; }

void update_draw_item(Item* item) {
    int8_t kind = low_byte(item->kind);
    // A kind without a picture has no slot either: it lies on the map, unseen and untouchable.
    if (!known_item(kind)) return;
    DrawGraphAt(screen_x(item->x), screen_y(item->y), item_images[kind], 1);
    double reach = distance_2d(item->x + CentreOffset, item->y + CentreOffset,
                               player.x + CentreOffset, player.y + CentreOffset);
    if (reach > PickUpReach) return;
    PlaySoundHandle(pickup_sound, PlayTypeBack, 1);
    // Whatever the slot held is overwritten, not put back on the map.
    player.*slot_by_kind[kind] = kind;
    item->state = ItemState::Removed;
}

void animate_open_warp(Warp* warp) {
    DrawGraphAt(screen_x(warp->x), screen_y(warp->y), warp_images[warp->anim_frame], 1);
    ++warp->anim_tick;
    // The tick passes 20 on the 21st draw, so each picture shows for 21 frames.
    if (warp->anim_tick > WarpFrameTicks) {
        ++warp->anim_frame;
        warp->anim_tick = 0;
    }
    if (warp->anim_frame > 1) warp->anim_frame = 0;
}

void reveal_or_draw_hidden_warp(Warp* warp) {
    // enemy_count also covers doors, gates and blocks, which share the enemy list. It falls in
    // sweep_enemies, after the warps are drawn, so a removal counts here from the next frame.
    if (warp->state == WarpState::Hidden && enemy_count == WarpsRevealedAtCount) {
        warp->state = WarpState::Active;  // shows from the next frame on
        return;
    }
    if (warp->state == WarpState::Active) {
        DrawGraphAt(screen_x(warp->x), screen_y(warp->y), warp_images[RevealedWarpPicture], 1);
    }
}

void update_draw_warp(Warp* warp) {
    if (low_byte(warp->kind) == 0) {
        animate_open_warp(warp);
    } else {
        reveal_or_draw_hidden_warp(warp);
    }
    if (warp->state != WarpState::Active) return;
    if (distance_2d(warp->x, warp->y, player.x, player.y) > WarpReach) return;
    PlaySoundHandle(warp_sound, PlayTypeBack, 1);
    // Takes effect at once: warps later in this walk already measure from the new position.
    player.x = warp->dest_x;
    player.y = warp->dest_y;
}

}  // namespace

void update_draw_warps() { walk_list(warp_head, warp_cursor, warp_count, update_draw_warp); }

void update_draw_items() { walk_list(item_head, item_cursor, item_count, update_draw_item); }
