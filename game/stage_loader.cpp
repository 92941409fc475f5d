#include "game/stage_loader.h"

double goal_x;
double goal_y;

void load_stage() {}
