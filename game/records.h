// Records of everything on the map that moves, acts or can be picked up, and the values stored in
// their 8-bit fields. Every 8-bit field is signed; a field may hold a value that no name covers.
#pragma once

#include <cstdint>

namespace ActorType {
constexpr int8_t PatrolHorizontal = 0;
constexpr int8_t PatrolVertical = 1;
constexpr int8_t Wanderer = 2;
constexpr int8_t Chaser = 3;
constexpr int8_t Bouncer = 4;
constexpr int8_t Ghost = 5;
constexpr int8_t Shooter = 6;
constexpr int8_t LockedDoor = 7;
constexpr int8_t SealGate = 8;
constexpr int8_t BreakableBlock = 9;
constexpr int Count = 10;
}  // namespace ActorType

namespace ActorState {
constexpr int8_t Active = 0;
constexpr int8_t Dying = 3;
constexpr int8_t Removed = 4;
constexpr int8_t AwaitingShot = 9;
}  // namespace ActorState

namespace PlayerState {
constexpr int8_t Normal = 0;
constexpr int8_t Hit = 3;
constexpr int8_t Dead = 4;
constexpr int8_t Reflecting = 9;
}  // namespace PlayerState

namespace SlideState {
constexpr int8_t None = 0;
constexpr int8_t Up = 5;
constexpr int8_t Down = 6;
constexpr int8_t Left = 7;
constexpr int8_t Right = 8;
constexpr int8_t ArrowWalk = 10;
constexpr int8_t Aligning = 11;
}  // namespace SlideState

namespace Direction {
constexpr int8_t Random = 4;
constexpr int8_t Up = 5;
constexpr int8_t Down = 6;
constexpr int8_t Left = 7;
constexpr int8_t Right = 8;
}  // namespace Direction

namespace ItemKind {
constexpr int8_t None = -1;
constexpr int8_t Weapon0 = 0;
constexpr int8_t Weapon5 = 5;
constexpr int8_t Reflector = 6;
constexpr int8_t DoorKey = 7;
constexpr int8_t Special = 8;
constexpr int Count = 9;
}  // namespace ItemKind

namespace FireballState {
constexpr int8_t Reflected = 1;
constexpr int8_t Hostile = 2;
constexpr int8_t Removed = 4;
}  // namespace FireballState

namespace ExplosionState {
constexpr int8_t Playing = 0;
constexpr int8_t Removed = 4;
}  // namespace ExplosionState

namespace WarpState {
constexpr int8_t Active = 0;
constexpr int8_t Hidden = 4;
}  // namespace WarpState

namespace ItemState {
constexpr int8_t Lying = 0;
constexpr int8_t Removed = 4;
}  // namespace ItemState

// The player and every enemy, door, gate and block. For an enemy `item` is the key flag; for the
// player it is the held slot. The wanderer keeps its step counter in `anim_base`.
struct Actor {
    int8_t type;
    int8_t item;
    int8_t special_item;
    double x, y;
    double prev_x, prev_y;
    double speed;
    double vx, vy;
    double range;
    int8_t state;
    int8_t slide;
    int8_t dir;
    int8_t prev_dir;
    int8_t anim_base;
    int8_t anim_tick;
    int8_t anim_frame;
    int8_t fade_count;
    Actor* next;
};

struct Fireball {
    Actor* owner;  // a plain reference into the enemy list; cleared when that actor is freed
    double x, y;   // top-left corner of the 25 by 25 shot
    double vx, vy;
    int8_t state;
    int8_t anim_frame;
    int8_t anim_tick;
    Fireball* next;
};

struct Explosion {
    double left, top, right, bottom;  // world rectangle the picture is stretched over
    int8_t state;
    int8_t anim_frame;
    int8_t anim_tick;
    Explosion* next;
};

struct Warp {
    int32_t kind;  // only the low 8 bits count, as a signed byte
    double x, y;
    double dest_x, dest_y;
    int8_t state;
    int8_t anim_frame;
    int8_t anim_tick;
    Warp* next;
};

struct Item {
    int32_t kind;  // only the low 8 bits count, as a signed byte
    double x, y;
    int8_t state;
    Item* next;
};

// The one player record; never in a list and never freed.
extern Actor player;
