/*
 * Chooses a seed and advances the one shared randomState, so every draw depends on all the draws
 * before it.
 */
#include "colony/random.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

void SeedRandom(std::uint16_t seed) {
    randomState = seed;
}

std::uint16_t ChosenSeed(std::uint16_t fromClock) {
    const char* text = std::getenv("SKITTRAX_SEED");
    if (!text || !*text) return fromClock;
    char* end = nullptr;
    errno = 0;
    long seed = std::strtol(text, &end, 10);
    // errno catches a number too big for long, and *end catches trailing text, as in "12a".
    if (errno != 0 || *end != '\0' || seed < 0 || seed > 0xFFFF) {
        std::fprintf(stderr,
                     "skittrax: SKITTRAX_SEED must be a whole number from 0 to 65535, not '%s': "
                     "the clock seeds the roaches\n",
                     text);
        return fromClock;
    }
    return static_cast<std::uint16_t>(seed);
}

int Random() {
    // Unsigned overflow wraps, as the generator needs; from seed 1 the state becomes 22695478 and
    // the draw is 346.
    randomState = randomState * 22695477u + 1u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}
