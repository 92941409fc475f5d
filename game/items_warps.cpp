#include "game/items_warps.h"

void update_draw_warps() {}
void update_draw_items() {}
