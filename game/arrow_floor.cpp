#include "game/arrow_floor.h"

void apply_floor_effects() {}
