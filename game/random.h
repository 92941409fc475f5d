// The game's own random numbers: one process-wide linear congruential generator.
#pragma once

#include <cstdint>

void seed_random(uint32_t seed);
int draw_random();         // 0 .. 0x7FFF
int8_t random_direction(); // Up, Down, Left or Right with the same chance
