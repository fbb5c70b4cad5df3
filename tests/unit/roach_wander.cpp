// Wandering: where a roach sets off from, for the worked examples of a
// 640 x 480 screen and a cover at (100, 50, 400, 300); and which windows
// count as covering a spot.
#include "tests/unit/colony_fixture.h"

namespace {

class Wander : public ColonyTest {};

TEST_F(Wander, StartsAtTheSideOfTheCoverThatFacesTheSpot) {
    struct Case {
        RECT spot;
        int edgeDraw;  // 0-2 bottom, 3 left, 4 right, 5 top
        RECT start;
    };
    const RECT cover{100, 50, 400, 300};
    const Case cases[] = {
        {{250, 447, 283, 480}, 0, {250, 268, 282, 300}},  // bottom side, at the spot's x
        {{0, 200, 33, 233}, 3, {100, 200, 132, 232}},     // left side, at the spot's y
        {{20, 0, 53, 33}, 5, {100, 50, 132, 82}},         // top-left corner
        {{607, 10, 640, 43}, 4, {368, 50, 400, 82}},      // top-right corner
    };
    for (const Case& c : cases) {
        RoachSlot s{};
        PlaceWanderStart(s, c.spot, cover, c.edgeDraw);
        EXPECT_EQ((std::vector<int>{s.left, s.top, s.right, s.bottom}),
                  (std::vector<int>{c.start.left, c.start.top, c.start.right, c.start.bottom}))
            << "spot " << c.spot.left << "," << c.spot.top;
    }
}

TEST_F(Wander, TopWindowFromPointClimbsToTheOutermostAncestor) {
    HWND app = Window(100, 100, 300, 200);
    HWND child = CreateWindow("App", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, app, 0, 0, nullptr);
    RECT c;
    GetWindowRect(child, &c);
    POINT inChild{static_cast<std::int16_t>(c.left + 5), static_cast<std::int16_t>(c.top + 5)};
    EXPECT_EQ(WindowFromPoint(inChild), child);
    EXPECT_EQ(TopWindowFromPoint(inChild, desktopWindow), app);
    POINT bare{600, 20};
    EXPECT_EQ(TopWindowFromPoint(bare, desktopWindow), desktopWindow);
}

}  // namespace
