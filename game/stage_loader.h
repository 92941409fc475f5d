// The stage file and the stage load that opens every attempt.
#pragma once

extern double goal_x;
extern double goal_y;

void load_stage();
