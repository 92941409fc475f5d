#include "game/wanderer_bouncer.h"

#include "game/collision.h"
#include "game/enemies.h"
#include "game/random.h"
#include "game/tile_map.h"

namespace {

constexpr int8_t NewDirectionEvery = 10;

// The four straight ways, indexed by direction - Up.
struct Axis {
    bool vertical;
    int sign;
};
constexpr Axis axis_by_dir[4] = {{true, -1}, {true, +1}, {false, -1}, {false, +1}};

bool is_straight(int8_t dir) { return dir >= Direction::Up && dir <= Direction::Right; }

// The wanderer keeps its count of active frames where its drawing kind has no use for a base.
int8_t& step_count(Actor* wanderer) { return wanderer->anim_base; }

// `speed` along `dir`, then the two cells under the leading edge; when either blocks, the box is
// put back flush against that row or column. Cells outside the map block. True when blocked.
bool axis_step(Actor* a) {
    const Axis& axis = axis_by_dir[a->dir - Direction::Up];
    double* along = axis.vertical ? &a->y : &a->x;
    *along += axis.sign * a->speed;
    BoxCells cells = box_cells(a->x, a->y);
    int lead = axis.vertical ? (axis.sign > 0 ? cells.r1 : cells.r0)
                             : (axis.sign > 0 ? cells.c1 : cells.c0);
    auto blocks = [](int row, int column) { return block_at(row, column) != BlockCell::Free; };
    bool blocked = axis.vertical ? blocks(lead, cells.c0) || blocks(lead, cells.c1)
                                 : blocks(cells.r0, lead) || blocks(cells.r1, lead);
    if (blocked) *along = (lead - axis.sign) * double(CellPixels);
    return blocked;
}

}  // namespace

void update_wanderer(Actor* enemy) {
    if (!player_is_touchable()) return;
    if (enemy_distance > enemy->range) return;
    check_enemy_contact(enemy);
    if (enemy->dir == Direction::Random) {
        enemy->dir = random_direction();
    } else if (is_straight(enemy->dir) && axis_step(enemy)) {
        int8_t blocked = enemy->dir;
        do {
            if (blocked == Direction::Up) step_count(enemy) = 0;
            enemy->dir = random_direction();
        } while (enemy->dir == blocked);
    }
    step_count(enemy) = step_count(enemy) + 1;
    if (step_count(enemy) == NewDirectionEvery) {
        step_count(enemy) = 0;
        enemy->dir = random_direction();
    }
}

// The bouncer has no range and acts whatever the player does; only the touch needs a player
// who can be touched.
void update_bouncer(Actor* enemy) {
    if (player_is_touchable()) check_enemy_contact(enemy);
    if (enemy->dir == Direction::Random) {
        enemy->dir = random_direction();
    } else if (is_straight(enemy->dir) && axis_step(enemy)) {
        enemy->dir = random_direction();  // may be the same wall again
    }
}
