#include "game/fireballs.h"

void spawn_fireball(Actor*, double) {}
void update_draw_fireballs() {}
void spawn_explosion(const Actor*) {}
void draw_explosions() {}
