#include "game/enemies.h"

#include "game/chaser_ghost_shooter.h"
#include "game/doors.h"
#include "game/patrols.h"
#include "game/wanderer_bouncer.h"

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

void update_draw_enemies() {}
void check_enemy_contact(Actor*) {}
void draw_actor_single(Actor*) {}
void draw_actor_two_frame(Actor*) {}
void draw_actor_four_way(Actor*) {}
void draw_actor_gate(Actor*) {}
