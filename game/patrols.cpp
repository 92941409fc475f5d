#include "game/patrols.h"

void update_patrol_horizontal(Actor*) {}
void update_patrol_vertical(Actor*) {}
