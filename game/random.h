// The game's own random numbers: one process-wide linear congruential generator.
#pragma once

#include <cstdint>

void seed_random(uint32_t seed);
// The generator's whole state: seed_random with it carries on exactly from here.
uint32_t random_state_now();
int draw_random();         // 0 .. 0x7FFF
int8_t random_direction(); // Up, Down, Left or Right with the same chance
