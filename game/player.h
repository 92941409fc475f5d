// The player's per-frame step and the item-slot icons.
#pragma once

#include <cstdint>

extern int8_t save_hold;

void update_draw_player();
void draw_hud();
