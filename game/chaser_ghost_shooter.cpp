#include "game/chaser_ghost_shooter.h"

void update_chaser(Actor*) {}
void update_ghost(Actor*) {}
void update_shooter(Actor*) {}
