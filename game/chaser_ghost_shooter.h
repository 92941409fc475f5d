// The three enemies that aim at the player.
#pragma once

#include <cstdint>

#include "game/records.h"

void update_chaser(Actor* enemy);
void update_ghost(Actor* enemy);
void update_shooter(Actor* enemy);

// The facing an angle toward the player gives (0 right, counter-clockwise, up to GameTwoPi).
// The two differ only at exactly GameTwoPi: the chaser faces Right there, the shooter Down.
int8_t chaser_facing(double angle);
int8_t shooter_facing(double angle);
