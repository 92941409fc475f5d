#include "game/wanderer_bouncer.h"

void update_wanderer(Actor*) {}
void update_bouncer(Actor*) {}
