#include "game/patrols.h"

#include "game/enemies.h"
#include "game/tile_map.h"

namespace {

constexpr double FarEdge = 39.0;

// One way of one patrol. The leading corner is the box's far edge on the moved axis when `sign`
// is +1, its near edge when -1, and always the near edge across.
struct PatrolWay {
    int8_t dir;
    bool vertical;
    int sign;
    int8_t turning_arrow;  // the floor arrow that points against the motion
    int8_t reversed;
};

constexpr PatrolWay horizontal_ways[] = {
    {Direction::Left, false, -1, FloorCell::ArrowRight, Direction::Right},
    {Direction::Right, false, +1, FloorCell::ArrowLeft, Direction::Left},
};

constexpr PatrolWay vertical_ways[] = {
    {Direction::Up, true, -1, FloorCell::ArrowDown, Direction::Down},
    {Direction::Down, true, +1, FloorCell::ArrowUp, Direction::Up},
};

// Only the one leading corner is looked at, so a step longer than a cell can pass a thin wall;
// outside the map every cell blocks, so a patrol never walks off it.
void step(Actor* a, const PatrolWay& way) {
    double* along = way.vertical ? &a->y : &a->x;
    double across = way.vertical ? a->x : a->y;
    *along += way.sign * a->speed;
    int lead = cell_of(way.sign > 0 ? *along + FarEdge : *along);
    int side = cell_of(across);
    int row = way.vertical ? lead : side;
    int column = way.vertical ? side : lead;
    if (block_at(row, column) == BlockCell::Free && floor_at(row, column) != way.turning_arrow) {
        return;
    }
    *along = (lead - way.sign) * double(CellPixels);
    a->dir = way.reversed;
}

// The touch is judged before the step, from where the walk measured the patrol. The patrol's
// own state is never read: a defeated one walks on while it fades.
void update_patrol(Actor* a, const PatrolWay (&ways)[2]) {
    if (player_is_touchable()) check_enemy_contact(a);
    for (const PatrolWay& way : ways) {
        if (a->dir == way.dir) {
            step(a, way);
            return;
        }
    }
}

}  // namespace

void update_patrol_horizontal(Actor* actor) { update_patrol(actor, horizontal_ways); }
void update_patrol_vertical(Actor* actor) { update_patrol(actor, vertical_ways); }
