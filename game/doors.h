// Locked doors, the seal gate and breakable blocks.
#pragma once

#include "game/records.h"

void update_locked_door(Actor* actor);
void update_seal_gate(Actor* actor);
void update_inert(Actor* actor);
void try_unlock_door(Actor* actor);
void try_open_seal_gate(Actor* actor);
