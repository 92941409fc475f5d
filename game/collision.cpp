#include "game/collision.h"

void resolve_player_collision() {}
void resolve_actor_collision(Actor*) {}
