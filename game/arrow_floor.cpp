#include "game/arrow_floor.h"

#include "game/assets.h"
#include "game/collision.h"
#include "game/tile_map.h"
#include "platform/platform.h"

namespace {

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight, CornerCount };
enum Axis { AxisX, AxisY };
// Index into the cell numbers {c0, c1, r0, r1}.
enum Line { LeftColumn, RightColumn, TopRow, BottomRow };

struct Box {
    int8_t floor[CornerCount];
    int line[4];
};

Box look_at_box() {
    BoxCells c = box_cells(player.x, player.y);
    return {{floor_at(c.r0, c.c0), floor_at(c.r0, c.c1), floor_at(c.r1, c.c0),
             floor_at(c.r1, c.c1)},
            {c.c0, c.c1, c.r0, c.r1}};
}

bool is_arrow(int8_t floor) {
    return floor >= FloorCell::ArrowUp && floor <= FloorCell::ArrowRight;
}

double* coordinate(Axis axis) { return axis == AxisX ? &player.x : &player.y; }
double* previous(Axis axis) { return axis == AxisX ? &player.prev_x : &player.prev_y; }
double* velocity(Axis axis) { return axis == AxisX ? &player.vx : &player.vy; }

// An arrow under the edge facing its way starts a slide; one under the opposite edge only puts
// the box back, flush beside the arrow's cell on the side it points to. The first rule that
// holds is the only one applied.
struct FloorRule {
    int8_t arrow;
    Corner a, b;
    int8_t slide;  // the slide started, or None for a push-back
    Axis axis;     // push-back: the coordinate set to (line + offset) * 40
    Line line;
    int offset;
};
constexpr FloorRule floor_rules[] = {
    {FloorCell::ArrowUp, TopLeft, TopRight, SlideState::Up, AxisY, TopRow, 0},
    {FloorCell::ArrowUp, BottomLeft, BottomRight, SlideState::None, AxisY, BottomRow, -1},
    {FloorCell::ArrowDown, BottomLeft, BottomRight, SlideState::Down, AxisY, BottomRow, 0},
    {FloorCell::ArrowDown, TopLeft, TopRight, SlideState::None, AxisY, TopRow, +1},
    {FloorCell::ArrowLeft, TopLeft, BottomLeft, SlideState::Left, AxisX, LeftColumn, 0},
    {FloorCell::ArrowLeft, TopRight, BottomRight, SlideState::None, AxisX, RightColumn, -1},
    {FloorCell::ArrowRight, TopRight, BottomRight, SlideState::Right, AxisX, RightColumn, 0},
    {FloorCell::ArrowRight, TopLeft, BottomLeft, SlideState::None, AxisX, LeftColumn, +1},
};

void apply_first_floor_rule(const Box& box) {
    for (const FloorRule& rule : floor_rules) {
        if (box.floor[rule.a] != rule.arrow && box.floor[rule.b] != rule.arrow) continue;
        if (rule.slide != SlideState::None) {
            player.slide = rule.slide;
        } else {
            // The push-back keeps previous minus new, the negative of the frame's net movement.
            *coordinate(rule.axis) = (box.line[rule.line] + rule.offset) * 40.0;
            *velocity(rule.axis) = *previous(rule.axis) - *coordinate(rule.axis);
        }
        return;
    }
}

// A slide goes on while its corner holds its arrow; past the arrows it ends once the cell
// boundary ahead is less than one slide step away, and the rest becomes the aligning step.
struct SlideEnd {
    int8_t slide;
    Corner corner;
    int8_t arrow;
    Axis axis;
    Line line;
    int sign;  // +1 sliding right or down
};
constexpr SlideEnd slide_ends[] = {
    {SlideState::Up, TopLeft, FloorCell::ArrowUp, AxisY, TopRow, -1},
    {SlideState::Down, BottomLeft, FloorCell::ArrowDown, AxisY, BottomRow, +1},
    {SlideState::Left, TopLeft, FloorCell::ArrowLeft, AxisX, LeftColumn, -1},
    {SlideState::Right, TopRight, FloorCell::ArrowRight, AxisX, RightColumn, +1},
};
constexpr double SlideStep = 7.5;

void test_slide_end(const Box& box, const SlideEnd& end) {
    if (box.floor[end.corner] == end.arrow) return;
    double d = end.sign * (box.line[end.line] * 40.0 - *coordinate(end.axis));
    if (!(d < SlideStep)) return;
    player.slide = SlideState::Aligning;
    player.vx = 0;
    player.vy = 0;
    *velocity(end.axis) = end.sign * d;
}

}  // namespace

void apply_floor_effects() {
    Box box = look_at_box();
    switch (player.slide) {
    case SlideState::None:
        if (player.special_item == ItemKind::Special) {
            bool all_arrows = true;
            for (int8_t floor : box.floor) all_arrows = all_arrows && is_arrow(floor);
            if (all_arrows) player.slide = SlideState::ArrowWalk;
        } else {
            apply_first_floor_rule(box);
        }
        return;
    case SlideState::ArrowWalk:
        for (int8_t floor : box.floor) {
            if (is_arrow(floor)) return;
        }
        PlaySoundHandle(break_sound, PlayTypeBack, 1);
        player.special_item = ItemKind::None;
        player.slide = SlideState::None;
        return;
    case SlideState::Aligning:
        player.slide = SlideState::None;
        return;
    default:
        for (const SlideEnd& end : slide_ends) {
            if (end.slide == player.slide) test_slide_end(box, end);
        }
        return;
    }
}
