// Map drawing and the parallax background.
#pragma once

#include <cstdint>

extern double bg_offset_x;
extern double bg_offset_y;
extern int8_t bg_frame;
extern int8_t bg_tick;

void draw_background_and_map();
