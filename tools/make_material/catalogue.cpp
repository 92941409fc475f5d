/*
 * Lists every picture to be made, pairing its file name and cell grid with the function that
 * paints it. The list is built once, on the first request, and shared by reference afterwards;
 * nothing is painted until a caller invokes an entry's make. Grid sizes are stated here separately
 * from the painting code, so a change in one needs the same change in the other.
 */
#include "tools/make_material/catalogue.h"

#include <cstdio>

#include "tools/make_material/pictures.h"

namespace mm {

namespace {

std::string two_digits(const char* prefix, int n) {
    char name[32];
    // Pads to two digits, so "BG" and 1 give "BG01.bmp"; a name over 31 characters would be cut.
    std::snprintf(name, sizeof name, "%s%02d.bmp", prefix, n);
    return name;
}

std::vector<PictureSpec> build() {
    std::vector<PictureSpec> all = {
        {"Player.bmp", 4, 2, 40, 40, true, player_sheet},
        {"Enemy00.bmp", 1, 1, 40, 40, true, crab_picture},
        {"Enemy01.bmp", 2, 1, 40, 40, true, spider_sheet},
        {"Enemy02.bmp", 2, 1, 40, 40, true, slime_sheet},
        {"Enemy03.bmp", 4, 2, 40, 40, true, goblin_sheet},
        {"Enemy04.bmp", 1, 1, 40, 40, true, spikeball_picture},
        {"Enemy05.bmp", 2, 1, 40, 40, true, ghost_sheet},
        {"Enemy06.bmp", 4, 2, 40, 40, true, mage_sheet},
        {"Enemy07.bmp", 1, 1, 40, 40, true, door_picture},
        {"Enemy08.bmp", 3, 1, 40, 40, true, gate_sheet},
        {"Enemy09.bmp", 1, 1, 40, 40, true, block_picture},
        {"Fire.bmp", 4, 1, 25, 25, true, fireball_sheet},
        {"Effect.bmp", 8, 1, 48, 48, true, explosion_sheet},
        {"Worp1.bmp", 2, 1, 40, 40, true, warp_sheet},
        {"Worp2.bmp", 1, 1, 40, 40, true, revealed_warp_picture},
        {"Item.bmp", 9, 1, 40, 40, true, item_sheet},
        {"Item_E.bmp", 9, 1, 40, 40, true, icon_sheet},
    };
    for (int area = 1; area <= 3; ++area) {
        // area is captured by value because the stored function runs long after the loop variable
        // is gone.
        all.push_back({two_digits("BG", area), 2, 1, 80, 80, false, [area] { return background_sheet(area); }});
        all.push_back({two_digits("Chip", area), 8, 1, 40, 40, true, [area] { return chip_sheet(area); }});
    }
    all.push_back({"STAGE.bmp", 1, 1, 156, 48, true, stage_banner});
    all.push_back({"STAGE_NUM.bmp", 1, 9, 60, 60, true, stage_digits});
    all.push_back({"STAGE_CLEAR.bmp", 1, 1, 360, 48, true, stage_clear_banner});
    all.push_back({"GAME_OVER.bmp", 1, 1, 294, 48, true, game_over_banner});
    for (int n = 1; n <= 9; ++n) all.push_back({two_digits("CG", n), 1, 1, 640, 480, false, [n] { return clear_picture(n); }});
    // Six rows: three entries, each plain and then selected, in the order title_menu_sheet stacks
    // them.
    all.push_back({"TitleMenu.bmp", 1, 6, 162, 28, true, title_menu_sheet});
    // The crests are painted over a full stone square, so no pixel needs to be see-through.
    all.push_back({"KEP.bmp", 1, 1, 100, 100, false, logo_left});
    all.push_back({"SUL.bmp", 1, 1, 100, 100, false, logo_right});
    return all;
}

}  // namespace

const std::vector<PictureSpec>& picture_catalogue() {
    static const std::vector<PictureSpec> all = build();
    return all;
}

}  // namespace mm
