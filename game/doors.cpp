#include "game/doors.h"

void update_locked_door(Actor*) {}
void update_seal_gate(Actor*) {}
void update_inert(Actor*) {}
void try_unlock_door(Actor*) {}
void try_open_seal_gate(Actor*) {}
