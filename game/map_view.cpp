#include "game/map_view.h"

double bg_offset_x;
double bg_offset_y;
int8_t bg_frame;
int8_t bg_tick;

void draw_background_and_map() {}
