// The scenario driver resets the colony before each start and keeps it while
// a second copy runs; a global left out of either shows up as state leaking
// between runs, so every kind of global is set here and followed through.
#include <gtest/gtest.h>

#include "colony/observe.h"
#include "colony/random.h"
#include "colony/state.h"

namespace {

void SetEveryKind() {
    appInstance = 0x200;
    mainWindow = 0x300;
    roachCount = 3;
    roachWindows[MAX_ROACHES - 1] = 0x400;
    roachSlots[2] = {10, 20, 42, 52, 1, 1};
    directionIcons[8] = 0x500;
    splatRect = {5, 6, 7, 8};
    splatShown = 1;
    minimizeOnStart = 0;
    noMinSwitch = 1;
    randomState = 12345;
}

}  // namespace

TEST(ColonyState, ResetGivesTheStartValuesAndPreserveBringsBackWhatWasKept) {
    SetEveryKind();
    auto restore = PreserveColonyState();

    ResetColonyState();
    EXPECT_EQ(appInstance, 0u);
    EXPECT_EQ(mainWindow, 0u);
    EXPECT_EQ(roachCount, 0);
    EXPECT_EQ(roachWindows[MAX_ROACHES - 1], 0u);
    EXPECT_EQ(roachSlots[2].right, 0);
    EXPECT_EQ(roachSlots[2].settled, 0);
    EXPECT_EQ(directionIcons[8], 0u);
    EXPECT_EQ(splatRect.bottom, 0);
    EXPECT_EQ(splatShown, 0);
    EXPECT_EQ(minimizeOnStart, 1);  // the one global that does not start at zero
    EXPECT_EQ(noMinSwitch, 0);
    EXPECT_EQ(randomState, 0u);

    restore();
    EXPECT_EQ(appInstance, 0x200u);
    EXPECT_EQ(mainWindow, 0x300u);
    EXPECT_EQ(roachCount, 3);
    EXPECT_EQ(roachWindows[MAX_ROACHES - 1], 0x400u);
    EXPECT_EQ(roachSlots[2].right, 42);
    EXPECT_EQ(roachSlots[2].settled, 1);
    EXPECT_EQ(directionIcons[8], 0x500u);
    EXPECT_EQ(splatRect.bottom, 8);
    EXPECT_EQ(splatShown, 1);
    EXPECT_EQ(minimizeOnStart, 0);
    EXPECT_EQ(noMinSwitch, 1);
    EXPECT_EQ(randomState, 12345u);
    ResetColonyState();
}
