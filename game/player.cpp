#include "game/player.h"

int8_t save_hold;

void update_draw_player() {}
void draw_hud() {}
