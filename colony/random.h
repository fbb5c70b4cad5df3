// The program's one random generator: a 32-bit linear congruential state,
// seeded once from the clock, each draw giving 0 to 32767.
#pragma once

#include <cstdint>

void SeedRandom(std::uint16_t seed);
int Random();

extern std::uint32_t randomState;
