#include "colony/random.h"

void SeedRandom(std::uint16_t seed) {
    randomState = seed;
}

int Random() {
    randomState = randomState * 22695477u + 1u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}
