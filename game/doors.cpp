#include "game/doors.h"

#include <cmath>

#include "game/assets.h"
#include "game/tile_map.h"
#include "platform/platform.h"

namespace {

constexpr double FlushDistance = 40.0;
constexpr double CrossTolerance = 30.0;  // the two boxes share at least 10 pixels of the edge

// The four ways to stand flush against a door or gate: the player's offset from it on one axis,
// exactly one cell, with the facing toward it.
struct Approach {
    bool vertical;
    double offset;
    int8_t facing;
};

constexpr Approach approaches[] = {
    {true, FlushDistance, Direction::Up},      // just below
    {true, -FlushDistance, Direction::Down},   // just above
    {false, FlushDistance, Direction::Left},   // just to the right
    {false, -FlushDistance, Direction::Right}, // just to the left
};

// Only the held slot counts, and only a player in full control (not Reflecting).
bool opens(const Actor* a) {
    if (player.item != a->type) return false;
    if (player.state != PlayerState::Normal) return false;
    double dx = player.x - a->x;
    double dy = player.y - a->y;
    for (const Approach& way : approaches) {
        double along = way.vertical ? dy : dx;
        double across = way.vertical ? dx : dy;
        if (std::fabs(across) <= CrossTolerance && along == way.offset &&
            player.dir == way.facing) {
            return true;
        }
    }
    return false;
}

// Gone at once, with no fade: the sweep right after the enemy pass frees it, and the cleared
// cell lets the player through in this same frame.
void open(Actor* a, int voice) {
    PlaySoundHandle(voice, PlayTypeBack, 1);
    a->state = ActorState::Removed;
    clear_block_cell(cell_of(a->y), cell_of(a->x));
    player.item = ItemKind::None;
}

}  // namespace

void update_locked_door(Actor* actor) { try_unlock_door(actor); }
void update_seal_gate(Actor* actor) { try_open_seal_gate(actor); }
void update_inert(Actor*) {}

void try_unlock_door(Actor* actor) {
    if (!opens(actor)) return;
    PlaySoundHandle(unlock_sound, PlayTypeBack, 1);
    open(actor, voice_by_type[ActorType::LockedDoor]);
}

void try_open_seal_gate(Actor* actor) {
    if (!opens(actor)) return;
    open(actor, voice_by_type[ActorType::SealGate]);
}
