// Horizontal and vertical patrols.
#pragma once

#include "game/records.h"

void update_patrol_horizontal(Actor* actor);
void update_patrol_vertical(Actor* actor);
