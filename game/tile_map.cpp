/*
 * Turns world coordinates into cells and checks bounds for access to the shared tile_map, so
 * callers can pass any row and column.
 */
#include "game/tile_map.h"

#include <cmath>

TileMap tile_map;

namespace {
constexpr int FarOutside = 1000000;
}

int cell_of(double coordinate) {
    double cell = coordinate / CellPixels;
    // Written as a negation so that NaN, which fails both comparisons, also stays away from the
    // cast; it yields +FarOutside.
    if (!(cell > -FarOutside && cell < FarOutside)) return cell < 0 ? -FarOutside : FarOutside;
    return static_cast<int>(cell);
}

bool cell_in_map(int row, int column) {
    return row >= 0 && row < MapSize && column >= 0 && column < MapSize;
}

int8_t block_at(int row, int column) {
    return cell_in_map(row, column) ? tile_map.block[row][column] : int8_t{1};
}

int8_t floor_at(int row, int column) {
    return cell_in_map(row, column) ? tile_map.floor[row][column] : int8_t{-1};
}

void clear_block_cell(int row, int column) {
    if (cell_in_map(row, column)) tile_map.block[row][column] = BlockCell::Free;
}
