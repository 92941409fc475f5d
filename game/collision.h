// Box collision of movers with the blocking layer.
#pragma once

#include "game/records.h"

// The cells under the four corners of a 40 by 40 box at (x, y); cells outside the map are kept
// as they come, the safe map reads decide what they hold.
struct BoxCells {
    int c0, c1;  // left and right column
    int r0, r1;  // top and bottom row
};
BoxCells box_cells(double x, double y);

void resolve_player_collision();
void resolve_actor_collision(Actor* actor);
