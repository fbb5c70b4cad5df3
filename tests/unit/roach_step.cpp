// Running to cover, step by step: the distances, the caps, the draws made
// only for an axis that moves, the hold-back rule of two roaches that meet,
// and arrival under a window and on the icon.
#include "tests/unit/colony_fixture.h"

namespace {

class Running : public ColonyTest {};

TEST_F(Running, MovesTowardTheCoverWithTheCapsAndOneDrawPerMovingAxis) {
    struct Case {
        const char* what;
        int x, y;          // roach's top-left
        int dxMax, dyMax;  // the largest move each way (0: that axis does not move)
        int sx, sy;        // sign of the move
    };
    // The cover is a window at (200, 200)-(400, 400).
    const Case cases[] = {
        {"5 above", 250, 195, 0, 5, 0, 1},
        {"40 above: capped at 16", 250, 160, 0, 16, 0, 1},
        {"40 left: capped at 20", 160, 250, 20, 0, 1, 0},
        {"1 below", 250, 369, 0, 1, 0, -1},
        {"40 right and 40 below", 408, 408, 20, 16, -1, -1},
    };
    HWND cover = Window(200, 200, 200, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        roachCount = 0;
        std::uint16_t i = AddRoachAt(c.x, c.y);
        Data(i)->running = 1;
        LocalUnlock(GetProp(roachWindows[i], ROACH_PROPERTY));
        SetActiveWindow(cover);  // the centre may lie off the cover: the active window serves
        randomState = 1234;
        Draws d{1234};
        EXPECT_EQ(Step(i), 0);
        int wantDy = c.dyMax ? c.sy * (static_cast<unsigned>(d.next()) % c.dyMax + 1) : 0;
        int wantDx = c.dxMax ? c.sx * (static_cast<unsigned>(d.next()) % c.dxMax + 1) : 0;
        EXPECT_EQ(roachSlots[i].left, c.x + wantDx);
        EXPECT_EQ(roachSlots[i].top, c.y + wantDy);
        EXPECT_EQ(randomState, d.state);  // no draw for an axis that stands still
        DestroyWindow(roachWindows[i]);
    }
}

TEST_F(Running, TwoRoachesMeetingHeadOn) {
    roachCount = 0;
    for (int i = 0; i < 4; ++i) AddRoachAt(10 + 40 * i, 10);
    roachSlots[0].settled = 1;  // settled roaches never hold anyone back
    roachSlots[2].settled = 1;
    // Slots 1 and 3 touch and head for the same spot between them.
    auto headOn = [](std::uint16_t i, int x) {
        std::uint8_t count = roachSlots[i].blockCount;
        SetSlot(i, x, 300);
        roachSlots[i].blockCount = count;
        RoachData* r = Data(i);
        r->wandering = 1;
        r->target = {316, 300, 349, 333};
        LocalUnlock(GetProp(roachWindows[i], ROACH_PROPERTY));
    };
    // Slot 3 is held on its first and second colliding steps and moves on the third.
    std::vector<int> moved;
    for (int n = 0; n < 6; ++n) {
        headOn(1, 300);
        headOn(3, 332);
        Step(3);
        moved.push_back(roachSlots[3].left != 332);
    }
    EXPECT_EQ(moved, (std::vector<int>{0, 0, 1, 0, 0, 1}));
    // Slot 1 stays held while they touch, facing nowhere, drawing nothing.
    for (int n = 0; n < 5; ++n) {
        headOn(1, 300);
        headOn(3, 332);
        Step(1);
        EXPECT_EQ(roachSlots[1].left, 300);
        EXPECT_EQ(Data(1)->direction, DIRECTION_STILL);
        LocalUnlock(GetProp(roachWindows[1], ROACH_PROPERTY));
    }
    EXPECT_EQ(roachSlots[1].blockCount, 5);
}

TEST_F(Running, ArrivesExactlyOnTheIconWithoutDrawingOffsets) {
    roachCount = 0;
    RECT icon;
    GetWindowRect(mainWindow, &icon);
    std::uint16_t i = AddRoachAt(icon.left, icon.top);  // already inside its only cover
    randomState = 99;
    EXPECT_EQ(Step(i), 1);
    EXPECT_EQ(randomState, 99u);  // both offsets 0: no draw
    RECT r;
    GetWindowRect(roachWindows[i], &r);
    EXPECT_EQ(r.left, icon.left);
    EXPECT_EQ(r.top, icon.top);
    // Directly below the main window, the lowest window that is not a roach.
    EXPECT_EQ(GetWindow(mainWindow, GW_HWNDNEXT), roachWindows[i]);
}

TEST_F(Running, ArrivalAtAWanderTargetTakesTwoDrawsOfZero) {
    roachCount = 0;
    std::uint16_t i = AddRoachAt(100, 447);
    RoachData* r = Data(i);
    r->wandering = 1;
    r->target = {100, 447, 133, 480};
    LocalUnlock(GetProp(roachWindows[i], ROACH_PROPERTY));
    randomState = 7;
    Draws d{7};
    EXPECT_EQ(Step(i), 1);
    d.next(), d.next();
    EXPECT_EQ(randomState, d.state);
    RECT w;
    GetWindowRect(roachWindows[i], &w);
    EXPECT_EQ(w.left, 100);
    EXPECT_EQ(w.top, 447);
}

TEST_F(Running, OffScreenArrivalFallsBackToTheSlot) {
    roachCount = 0;
    HWND wide = Window(500, 100, 400, 100);  // reaches past the right edge
    std::uint16_t i = AddRoachAt(520, 120);
    SetActiveWindow(wide);
    // Draws that put the window past the edge: find a state whose x offset does.
    std::uint32_t seed = 0;
    for (;; ++seed) {
        Draws d{seed};
        int ox = d.next() % (400 - 32);
        if (500 + ox + 32 > 640) break;
    }
    randomState = seed;
    EXPECT_EQ(Step(i), 1);
    RECT w;
    GetWindowRect(roachWindows[i], &w);
    EXPECT_EQ(w.left, 520);
    EXPECT_EQ(w.top, 120);
}

TEST_F(Running, NoMainWindowYetMeansTheRoachHoldsStill) {
    roachCount = 0;
    std::uint16_t i = AddRoachAt(300, 300);
    mainWindow = 0;  // a box shown during the main window's creation
    randomState = 5;
    EXPECT_EQ(Step(i), 0);
    EXPECT_EQ(roachSlots[i].left, 300);
    EXPECT_EQ(randomState, 5u);
}

}  // namespace
