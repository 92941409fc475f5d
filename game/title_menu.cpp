#include "game/title_menu.h"

int8_t menu_cursor;
int8_t up_repeat;
int8_t down_repeat;
int title_background_image;
int title_menu_images[6];
int title_logo_left;
int title_logo_right;

void run_title_menu() {}
