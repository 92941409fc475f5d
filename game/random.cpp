/*
 * Advances one wrapping 32-bit state by a multiply and an add; each draw returns its bits 16 to
 * 30.
 */
#include "game/random.h"

#include "game/records.h"

namespace {
uint32_t random_state = 1;
}

void seed_random(uint32_t seed) { random_state = seed; }

uint32_t random_state_now() { return random_state; }

int draw_random() {
    random_state = random_state * 214013u + 2531011u;
    return static_cast<int>((random_state >> 16) & 0x7FFF);
}

// Remainders 0 to 3 become 5 to 8, the values from Up to Right.
int8_t random_direction() { return static_cast<int8_t>(draw_random() % 4 + Direction::Up); }
