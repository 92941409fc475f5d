// The three enemies that aim at the player.
#pragma once

#include "game/records.h"

void update_chaser(Actor* enemy);
void update_ghost(Actor* enemy);
void update_shooter(Actor* enemy);
