#include "game/map_view.h"

#include <algorithm>

#include "game/assets.h"
#include "game/camera.h"
#include "game/main_loop.h"
#include "game/tile_map.h"
#include "platform/platform.h"

double bg_offset_x;
double bg_offset_y;
int8_t bg_frame;
int8_t bg_tick;

namespace {

constexpr int BackgroundTile = 80;
constexpr int BackgroundColumns = 9;
constexpr int BackgroundRows = 7;
constexpr int BackgroundFrameTicks = 40;  // a picture shows for one more frame than this
constexpr int ChipCount = 8;

// The background moves at a fifth of the player's speed and wraps within -80 .. 0; falling below
// -80 drops the fraction beyond it.
void scroll(double* offset, double velocity, bool moving) {
    if (moving) *offset = *offset - (velocity / 5);
    if (*offset < -BackgroundTile) {
        *offset = 0;
    } else if (*offset >= 0) {
        *offset = *offset - BackgroundTile;
    }
}

void draw_background() {
    int left = truncate_to_int(bg_offset_x);
    int top = truncate_to_int(bg_offset_y);
    for (int row = 0; row < BackgroundRows; ++row) {
        for (int column = 0; column < BackgroundColumns; ++column) {
            DrawGraphAt(column * BackgroundTile + left, row * BackgroundTile + top,
                        bg_images[bg_frame], 0);
        }
    }
}

void animate_background() {
    bg_tick = bg_tick + 1;
    if (bg_tick > BackgroundFrameTicks) {
        bg_frame = bg_frame + 1;
        bg_tick = 0;
    }
    if (bg_frame > 1) bg_frame = 0;
}

// 18 columns by 14 rows around the player's cell, cut to the map.
void draw_map_window() {
    int pcx = cell_of(player.x);
    int pcy = cell_of(player.y);
    int first_column = std::max(pcx - 8, 0);
    int end_column = std::min(pcx + 10, MapSize);
    int first_row = std::max(pcy - 6, 0);
    int end_row = std::min(pcy + 8, MapSize);
    for (int row = first_row; row < end_row; ++row) {
        for (int column = first_column; column < end_column; ++column) {
            int x = screen_x(column * double(CellPixels));
            int y = screen_y(row * double(CellPixels));
            int8_t floor = tile_map.floor[row][column];
            // Values without a picture (8, 10, anything else) draw nothing, like the empty 9.
            if (floor >= 0 && floor < ChipCount) DrawGraphAt(x, y, chip_images[floor], 1);
            if (tile_map.block[row][column] == BlockCell::DrawnBlock) {
                DrawGraphAt(x, y, breakable_block_image, 1);
            }
        }
    }
}

}  // namespace

void draw_background_and_map() {
    bool scrolls = player.state == PlayerState::Normal && scene != Scene::ClearPicture;
    scroll(&bg_offset_x, player.vx, scrolls);
    scroll(&bg_offset_y, player.vy, scrolls);
    draw_background();
    animate_background();
    draw_map_window();
}
