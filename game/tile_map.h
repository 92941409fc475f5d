// The two-layer map: 40 rows by 40 columns of signed bytes per layer, [layer][row][column].
#pragma once

#include <cstdint>

constexpr int MapSize = 40;
constexpr int CellPixels = 40;

namespace FloorCell {
constexpr int8_t ArrowUp = 1;
constexpr int8_t ArrowDown = 2;
constexpr int8_t ArrowLeft = 3;
constexpr int8_t ArrowRight = 4;
constexpr int8_t Transparent = 9;
}  // namespace FloorCell

namespace BlockCell {
constexpr int8_t Free = 0;
constexpr int8_t DrawnBlock = 2;
}  // namespace BlockCell

struct TileMap {
    int8_t floor[MapSize][MapSize];  // layer 0
    int8_t block[MapSize][MapSize];  // layer 1
};

extern TileMap tile_map;

// Cell of a world coordinate: divided by 40 and truncated toward zero. Defined for every double:
// NaN and coordinates far beyond the map give a cell far outside it.
int cell_of(double coordinate);
bool cell_in_map(int row, int column);
// Reads that are safe anywhere: outside the map a cell blocks and is no arrow (no floor value).
int8_t block_at(int row, int column);
int8_t floor_at(int row, int column);
// Clears a block-layer cell; a cell outside the map is left alone.
void clear_block_cell(int row, int column);
