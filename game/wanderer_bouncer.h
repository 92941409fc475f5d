// The wanderer and the bouncer.
#pragma once

#include "game/records.h"

void update_wanderer(Actor* enemy);
void update_bouncer(Actor* enemy);
