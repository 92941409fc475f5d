// Items and warps.
#pragma once

void update_draw_warps();
void update_draw_items();
