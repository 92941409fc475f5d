// Every picture the game loads, each painted from code. Sheets are joined from their cells in the
// order the game cuts them.
#pragma once

#include "tools/make_material/canvas.h"

namespace mm {

// The dark rim of sprites: not black, which is see-through.
constexpr Colour Ink = rgb(24, 18, 30);

Image player_sheet();      // 4 x 2 cells: up, down, left, right, two steps each
Image crab_picture();      // patrols left and right
Image spider_sheet();      // patrols up and down, two frames
Image slime_sheet();       // wanders, two frames
Image goblin_sheet();      // chases, as the player's sheet
Image spikeball_picture(); // bounces
Image ghost_sheet();       // passes walls, two frames
Image mage_sheet();        // shoots, as the player's sheet
Image door_picture();      // the locked door
Image gate_sheet();        // sealed, sealed (second frame), unsealed
Image block_picture();     // the breakable block

Image fireball_sheet();    // four 25 x 25 frames
Image explosion_sheet();   // eight 48 x 48 frames, growing and fading
Image warp_sheet();        // the open warp, two frames
Image revealed_warp_picture();
Image item_sheet();        // the nine items as they lie on the map
Image icon_sheet();        // the nine items as held-slot icons

Image background_sheet(int area);  // two 80 x 80 frames, 1 to 3
Image chip_sheet(int area);        // eight floor cells

Image stage_banner();
Image stage_digits();      // one column of nine 60 x 60 cells, 1 to 9
Image stage_clear_banner();
Image game_over_banner();
Image title_menu_sheet();  // one column of six 162 x 28 cells: each entry normal, then selected
Image logo_left();
Image logo_right();
Image clear_picture(int n);  // 640 x 480, 1 to 9; the ninth is also the title's background

}  // namespace mm
