// Enemy dispatch by type, the contact rule and the four drawing kinds.
#pragma once

#include <cstdint>

#include "game/records.h"

namespace DrawKind {
constexpr int8_t Single = 0;
constexpr int8_t TwoFrame = 1;
constexpr int8_t FourWay = 2;
constexpr int8_t Gate = 3;
constexpr int Count = 4;
}  // namespace DrawKind

using ActorHandler = void (*)(Actor*);

// Centre distance between the player and the enemy being updated (types below 7 only).
extern double enemy_distance;

extern const ActorHandler update_handler_by_type[ActorType::Count];
extern const int8_t draw_kind_by_type[ActorType::Count];
extern const ActorHandler draw_handler_by_kind[DrawKind::Count];

void update_draw_enemies();
// A touch within 25 pixels: the matching weapon defeats an Active enemy, anything else hits the
// player. The caller checks first that the player can be touched at all.
void check_enemy_contact(Actor* actor);
// Normal or Reflecting: the states in which enemies act on the player.
bool player_is_touchable();
void draw_actor_single(Actor* actor);
void draw_actor_two_frame(Actor* actor);
void draw_actor_four_way(Actor* actor);
void draw_actor_gate(Actor* actor);
