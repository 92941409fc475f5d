// Box collision of movers with the blocking layer.
#pragma once

#include "game/records.h"

void resolve_player_collision();
void resolve_actor_collision(Actor* actor);
