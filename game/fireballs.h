// Fireballs and explosions.
#pragma once

#include "game/records.h"

// A distance of zero or less fires along the shooter's facing.
void spawn_fireball(Actor* shooter, double distance);
void update_draw_fireballs();
void spawn_explosion(const Actor* actor);
void draw_explosions();
