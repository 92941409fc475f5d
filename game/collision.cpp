#include "game/collision.h"

#include "game/tile_map.h"

namespace {

constexpr double PlayerSlideThreshold = 5.0;

bool blocks(int row, int column) { return block_at(row, column) != BlockCell::Free; }

// A straight move along one axis. `along` is the moved coordinate, `across` the other one; the
// leading line is the column (horizontal move) or row (vertical move) the box moves into, and
// `first`/`second` the two cells of the other axis under the leading edge, smaller one first.
// A corner only grazed by less than `threshold` pixels slides the box off it.
void resolve_straight(bool horizontal, int sign, const BoxCells& cells, double threshold,
                      double* along, double* across, double* along_velocity) {
    int lead = horizontal ? (sign > 0 ? cells.c1 : cells.c0) : (sign > 0 ? cells.r1 : cells.r0);
    int first = horizontal ? cells.r0 : cells.c0;
    int second = horizontal ? cells.r1 : cells.c1;
    auto leading_blocks = [&](int other) {
        return horizontal ? blocks(other, lead) : blocks(lead, other);
    };
    if (leading_blocks(first)) {
        *along_velocity = 0.0;
        *along = (lead - sign) * 40.0;
        if ((first * 40.0 + 39) - *across < threshold) *across = (first + 1) * 40.0;
    } else if (leading_blocks(second)) {
        *along_velocity = 0.0;
        *along = (lead - sign) * 40.0;
        if ((*across + 39) - second * 40.0 < threshold) *across = (second - 1) * 40.0;
    }
}

// A diagonal move: sx, sy are +1 right/down and -1 left/up; k is the slope by which the side
// through which the leading corner entered its cell is judged.
void resolve_diagonal(Actor* a, int sx, int sy, const BoxCells& cells, double k) {
    int lc = sx > 0 ? cells.c1 : cells.c0;
    int lr = sy > 0 ? cells.r1 : cells.r0;
    int other_column = sx > 0 ? cells.c0 : cells.c1;
    int other_row = sy > 0 ? cells.r0 : cells.r1;
    double lx = sx > 0 ? a->x + 39 : a->x;
    double ly = sy > 0 ? a->y + 39 : a->y;
    double edge = sx > 0 ? lc * 40.0 : lc * 40.0 + 39;

    bool snap_x = false;
    bool snap_y = false;
    if (!blocks(lr, lc)) {
        if (blocks(lr, other_column)) {
            snap_y = true;
        } else if (blocks(other_row, lc)) {
            snap_x = true;
        }
    } else {
        bool horizontal_free = !blocks(lr, lc - sx);
        bool vertical_free = !blocks(lr - sy, lc);
        double d = k * edge + (ly - k * lx);
        bool side_entry = lr * 40.0 <= d && d < lr * 40.0 + 40;
        if (side_entry) {
            snap_x = horizontal_free || !vertical_free;
            snap_y = !horizontal_free;
        } else {
            snap_y = vertical_free || !horizontal_free;
            snap_x = !vertical_free;
        }
    }
    if (snap_x) {
        a->x = (lc - sx) * 40.0;
        a->vx = a->x - a->prev_x;
    }
    if (snap_y) {
        a->y = (lr - sy) * 40.0;
        a->vy = a->y - a->prev_y;
    }
}

int sign_of_change(double now, double before) { return now < before ? -1 : (now > before ? 1 : 0); }

// One algorithm for every mover: T is the corner-slide threshold; a fixed slope of +/-1 is used
// for diagonals unless the mover's own slope is asked for.
void resolve(Actor* a, double threshold, bool own_slope) {
    BoxCells cells = box_cells(a->x, a->y);
    int sx = sign_of_change(a->x, a->prev_x);
    int sy = sign_of_change(a->y, a->prev_y);
    if (sx == 0 && sy == 0) return;
    if (sy == 0) {
        resolve_straight(true, sx, cells, threshold, &a->x, &a->y, &a->vx);
    } else if (sx == 0) {
        resolve_straight(false, sy, cells, threshold, &a->y, &a->x, &a->vy);
    } else {
        double k = own_slope ? (a->y - a->prev_y) / (a->x - a->prev_x) : double(sx * sy);
        resolve_diagonal(a, sx, sy, cells, k);
    }
}

}  // namespace

BoxCells box_cells(double x, double y) {
    return {cell_of(x), cell_of(x + 39), cell_of(y), cell_of(y + 39)};
}

void resolve_player_collision() { resolve(&player, PlayerSlideThreshold, false); }

void resolve_actor_collision(Actor* actor) { resolve(actor, actor->speed, true); }
