// The title menu.
#pragma once

#include <cstdint>

namespace MenuEntry {
constexpr int8_t Start = 0;
constexpr int8_t Continue = 1;
constexpr int8_t Exit = 2;
}  // namespace MenuEntry

extern int8_t menu_cursor;
extern int8_t up_repeat;
extern int8_t down_repeat;
extern int title_background_image;
// Two cells per entry, the second for the entry under the cursor: entry 1 uses 2 and 3.
extern int title_menu_images[6];
extern int title_logo_left;
extern int title_logo_right;

void run_title_menu();
