#include "game/scenes.h"

uint8_t intro_timer;
int32_t clear_picture_x;

void draw_scene_banner() {}
void check_stage_progress() {}
void update_clear_picture() {}
