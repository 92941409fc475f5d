// Scenes of a stage and the advance from stage to stage.
#pragma once

#include <cstdint>

extern uint8_t intro_timer;
extern int32_t clear_picture_x;

void draw_scene_banner();
void check_stage_progress();
void update_clear_picture();
