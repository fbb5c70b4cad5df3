// The program's one random generator: a 32-bit linear congruential state,
// seeded once at the start, each draw giving 0 to 32767.  The seed is the
// clock's, unless SKITTRAX_SEED gives one: the same seed on the same screen
// puts the roaches in the same places, which a test on a real desktop needs.
#pragma once

#include <cstdint>

#include "colony/state.h"  // randomState, the generator's state

void SeedRandom(std::uint16_t seed);
// SKITTRAX_SEED (0 to 65535) when it is set, else the seed given.
std::uint16_t ChosenSeed(std::uint16_t fromClock);
int Random();
