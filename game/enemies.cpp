#include "game/enemies.h"

#include "game/assets.h"
#include "game/camera.h"
#include "game/chaser_ghost_shooter.h"
#include "game/doors.h"
#include "game/geometry.h"
#include "game/lists.h"
#include "game/patrols.h"
#include "game/wanderer_bouncer.h"
#include "platform/platform.h"

double enemy_distance;

const ActorHandler update_handler_by_type[ActorType::Count] = {
    update_patrol_horizontal, update_patrol_vertical, update_wanderer, update_chaser,
    update_bouncer,           update_ghost,           update_shooter,  update_locked_door,
    update_seal_gate,         update_inert,
};

const int8_t draw_kind_by_type[ActorType::Count] = {
    DrawKind::Single,  DrawKind::TwoFrame, DrawKind::TwoFrame, DrawKind::FourWay,
    DrawKind::Single,  DrawKind::TwoFrame, DrawKind::FourWay,  DrawKind::Single,
    DrawKind::Gate,    DrawKind::Single,
};

const ActorHandler draw_handler_by_kind[DrawKind::Count] = {
    draw_actor_single, draw_actor_two_frame, draw_actor_four_way, draw_actor_gate,
};

namespace {

constexpr double CentreOffset = 20.0;
constexpr double ContactReach = 25.0;
constexpr int KeyIconOffset = 16;
constexpr int8_t FadeFrames = 10;  // the fade's last frame is the one after this many
constexpr int8_t FrameTicks = 10;
constexpr int8_t GateFrameTicks = 40;
constexpr int UnsealedGateCell = 2;

// First picture cell of each facing in a four-way sheet, indexed by direction - Up.
constexpr int8_t facing_first_cell[4] = {0, 2, 4, 6};

void play(int sound) { PlaySoundHandle(sound, PlayTypeBack, 1); }

int picture(const Actor* a, int cell) { return enemy_images_by_type[a->type][cell]; }

void draw_opaque(const Actor* a, int handle) {
    DrawGraphAt(screen_x(a->x), screen_y(a->y), handle, 1);
}

void fade_draw(Actor* a, int handle) {
    SetBlendMode(BlendAlpha, 128);
    draw_opaque(a, handle);
    SetBlendMode(BlendNone, 0);
    a->fade_count = a->fade_count + 1;
    if (a->fade_count > FadeFrames) a->state = ActorState::Removed;
}

// The body of every kind but the gate: opaque while Active (and, for a shooter's sheet, while
// its shot flies), fading while Dying, nothing otherwise.
void draw_body(Actor* a, int cell, bool shows_while_awaiting_shot) {
    int handle = picture(a, cell);
    if (a->state == ActorState::Active ||
        (shows_while_awaiting_shot && a->state == ActorState::AwaitingShot)) {
        draw_opaque(a, handle);
    } else if (a->state == ActorState::Dying) {
        fade_draw(a, handle);
    }
}

// Runs after the drawing, so a new picture shows from the next frame on.
void tick(Actor* a, int8_t threshold) {
    a->anim_tick = a->anim_tick + 1;
    if (a->anim_tick > threshold) {
        a->anim_tick = 0;
        a->anim_frame = a->anim_frame + 1;
    }
    if (a->anim_frame > 1) a->anim_frame = 0;
}

void restart_on_new_facing(Actor* a) {
    if (a->dir == a->prev_dir) return;
    a->anim_tick = 0;
    a->anim_frame = 0;
    if (a->dir >= Direction::Up && a->dir <= Direction::Right) {
        a->anim_base = facing_first_cell[a->dir - Direction::Up];
    }
}

void update_draw_enemy(Actor* a) {
    if (a->type < ActorType::LockedDoor) {
        enemy_distance = distance_2d(player.x + CentreOffset, player.y + CentreOffset,
                                     a->x + CentreOffset, a->y + CentreOffset);
    }
    update_handler_by_type[a->type](a);
    draw_handler_by_kind[draw_kind_by_type[a->type]](a);
    // A key carrier shows its key in every state, also on the frame it is removed.
    if (a->item != 0) {
        DrawGraphAt(screen_x(a->x) - KeyIconOffset, screen_y(a->y) - KeyIconOffset,
                    item_icons[ItemKind::DoorKey], 1);
    }
}

}  // namespace

bool player_is_touchable() {
    return player.state == PlayerState::Normal || player.state == PlayerState::Reflecting;
}

void update_draw_enemies() {
    walk_list(enemy_head, enemy_cursor, enemy_count, update_draw_enemy);
}

void check_enemy_contact(Actor* actor) {
    if (actor->state != ActorState::Active) return;
    if (!(enemy_distance <= ContactReach)) return;
    if (player.item != actor->type) {
        play(hurt_sound);
        play(hit_voice);
        player.state = PlayerState::Hit;
        return;
    }
    // The weapon is used up; a key carrier hands over its key in its place.
    play(defeat_sound);
    play(voice_by_type[actor->type]);
    if (actor->item != 0) {
        play(key_sound);
        player.item = ItemKind::DoorKey;
    } else {
        player.item = ItemKind::None;
    }
    actor->state = ActorState::Dying;
}

void draw_actor_single(Actor* actor) { draw_body(actor, 0, false); }

void draw_actor_two_frame(Actor* actor) {
    draw_body(actor, actor->anim_frame, false);
    tick(actor, FrameTicks);
}

void draw_actor_four_way(Actor* actor) {
    restart_on_new_facing(actor);
    draw_body(actor, actor->anim_base + actor->anim_frame, true);
    tick(actor, FrameTicks);
}

// The opened gate shows its unsealed picture, still and opaque, until it is passed.
void draw_actor_gate(Actor* actor) {
    if (actor->state == ActorState::Active) {
        draw_opaque(actor, picture(actor, actor->anim_frame));
        tick(actor, GateFrameTicks);
    } else if (actor->state == ActorState::Dying) {
        draw_opaque(actor, picture(actor, UnsealedGateCell));
    }
}
