// The stage file and the stage load that opens every attempt.
#pragma once

extern double goal_x;
extern double goal_y;

// Reads the stage file of stage_number and builds the stage from it. A file that cannot be
// opened or read, or that is malformed, is rejected whole: one log line names the file (and the
// line and fault), nothing of it is kept, and the game goes back to the title as after a quit.
void load_stage();
