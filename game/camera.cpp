/*
 * Turns world positions into screen pixels relative to the player, clamping before the cast
 * because converting an out-of-range double to int is undefined behaviour.
 */
#include "game/camera.h"

#include "game/records.h"

namespace {
constexpr double FarOffScreen = 1000000.0;
}

int truncate_to_int(double value) {
    if (!(value > -FarOffScreen)) return -static_cast<int>(FarOffScreen);  // NaN lands here too
    if (value > FarOffScreen) return static_cast<int>(FarOffScreen);
    return static_cast<int>(value);
}

int screen_x(double world_x) { return truncate_to_int((world_x - player.x) + 300); }
int screen_y(double world_y) { return truncate_to_int((world_y - player.y) + 220); }
