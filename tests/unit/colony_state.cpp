// The scenario driver resets the colony before each start and keeps it while
// a second copy runs; a global left out of either shows up as state leaking
// between runs, so every kind of global (a handle, a count, an array, a
// struct, the one that does not start at zero, the generator) is set here and
// followed through.
#include <gtest/gtest.h>

#include <functional>

#include "colony/observe.h"
#include "colony/random.h"
#include "colony/state.h"

namespace {

struct Global {
    const char* name;
    std::function<void()> set;  // gives it the value `kept`
    std::function<long long()> read;
    long long start, kept;
};

TEST(ColonyState, ResetGivesTheStartValuesAndPreserveBringsBackWhatWasKept) {
    const Global globals[] = {
        {"appInstance", [] { appInstance = 0x200; }, [] { return appInstance; }, 0, 0x200},
        {"roachCount", [] { roachCount = 3; }, [] { return roachCount; }, 0, 3},
        {"roachWindows[last]", [] { roachWindows[MAX_ROACHES - 1] = 0x400; },
         [] { return roachWindows[MAX_ROACHES - 1]; }, 0, 0x400},
        {"roachSlots[2]", [] { roachSlots[2] = {10, 20, 42, 52, 1, 1}; },
         [] { return roachSlots[2].right * 10 + roachSlots[2].settled; }, 0, 421},
        {"directionIcons[8]", [] { directionIcons[8] = 0x500; }, [] { return directionIcons[8]; },
         0, 0x500},
        {"splatRect",
         [] {
             splatRect = {5, 6, 7, 8};
         },
         [] { return splatRect.bottom; }, 0, 8},
        {"minimizeOnStart", [] { minimizeOnStart = 0; }, [] { return minimizeOnStart; }, 1, 0},
        {"noMinSwitch", [] { noMinSwitch = 1; }, [] { return noMinSwitch; }, 0, 1},
        {"randomState", [] { randomState = 12345; }, [] { return randomState; }, 0, 12345},
    };
    for (const Global& g : globals) g.set();
    auto restore = PreserveColonyState();

    ResetColonyState();
    for (const Global& g : globals) EXPECT_EQ(g.read(), g.start) << g.name << " after a reset";
    restore();
    for (const Global& g : globals) EXPECT_EQ(g.read(), g.kept) << g.name << " brought back";
    ResetColonyState();
}

}  // namespace
