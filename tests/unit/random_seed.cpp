// SKITTRAX_SEED fixes the seed of the roaches' random generator; without it,
// or when it is not a seed, the clock's seed is used, and a bad one is named
// on standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "colony/random.h"

namespace {

TEST(RandomSeed, TheVariableFixesTheSeed) {
    struct Case {
        const char* value;  // null: unset
        std::uint16_t seed;
    } cases[] = {
        {nullptr, 4711}, {"", 4711},      {"0", 0},         {"1234", 1234}, {"65535", 65535},
        {"65536", 4711}, {"-1", 4711},    {"12x", 4711},    {"x", 4711},    {"99999999999999999999", 4711},
    };
    for (const Case& c : cases) {
        if (c.value)
            setenv("SKITTRAX_SEED", c.value, 1);
        else
            unsetenv("SKITTRAX_SEED");
        testing::internal::CaptureStderr();
        EXPECT_EQ(ChosenSeed(4711), c.seed) << (c.value ? c.value : "(unset)");
        std::string err = testing::internal::GetCapturedStderr();
        bool bad = c.value && *c.value && c.seed == 4711;
        EXPECT_EQ(err.find("SKITTRAX_SEED must be a whole number") != std::string::npos, bad)
            << (c.value ? c.value : "(unset)") << ": " << err;
    }
    unsetenv("SKITTRAX_SEED");
}

TEST(RandomSeed, OneSeedOneSequence) {
    setenv("SKITTRAX_SEED", "321", 1);
    SeedRandom(ChosenSeed(1));
    int first[3] = {Random(), Random(), Random()};
    SeedRandom(ChosenSeed(2));
    int second[3] = {Random(), Random(), Random()};
    unsetenv("SKITTRAX_SEED");
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], second[1]);
    EXPECT_EQ(first[2], second[2]);
}

}  // namespace
