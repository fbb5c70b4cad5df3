// The program's one random generator: a 32-bit linear congruential state,
// seeded once from the clock, each draw giving 0 to 32767.
#pragma once

#include <cstdint>

#include "colony/state.h"  // randomState, the generator's state

void SeedRandom(std::uint16_t seed);
int Random();
