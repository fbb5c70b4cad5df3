// The mirror's stacking decisions on plain values: where the sprite windows
// belong, when they have been pushed out of place, and where a mirrored
// window goes among the layer's windows.
#include <gtest/gtest.h>

#include "platform/x11/stacking.h"

namespace platform::x11 {
namespace {

// Shorthands for a root child: a shown application window, a desktop
// window, a sprite, and one that is not shown.
StackedWindow App(XWindow id) {
    return {id, true, false, false};
}
StackedWindow Desk(XWindow id) {
    return {id, true, true, false};
}
StackedWindow Sprite(XWindow id) {
    return {id, true, false, true};
}
StackedWindow Hidden(XWindow id) {
    return {id, false, false, false};
}

TEST(Stacking, WhereTheSpritesBelongAndWhenTheyAreOutOfPlace) {
    struct Case {
        const char* what;
        std::vector<StackedWindow> bottomFirst;
        SpritePlace place;
        bool misplaced;
    } cases[] = {
        {"nothing else: the bottom", {Sprite(1)}, {0, 0}, false},
        {"below the lowest window that shows",
         {Hidden(5), Sprite(1), App(7), App(8)},
         {0, 7},
         false},
        {"a window slipped below them", {App(7), Sprite(1), Sprite(2), App(8)}, {0, 7}, true},
        {"a window between two of them", {Sprite(1), App(7), Sprite(2)}, {0, 7}, true},
        {"above the topmost desktop window", {Desk(3), Sprite(1), App(7)}, {3, 0}, false},
        {"a desktop window above them hides them", {Sprite(1), Desk(3), App(7)}, {3, 0}, true},
        {"the topmost of two desktop windows",
         {Desk(3), App(7), Desk(4), Sprite(1), App(8)},
         {4, 0},
         false},
        {"what lies under the desktop window does not count",
         {App(6), Desk(3), Sprite(1), App(7)},
         {3, 0},
         false},
        {"an unmapped desktop window is no desktop",
         {Sprite(1), {3, false, true, false}, App(7)},
         {0, 7},
         false},
        {"no sprite is never out of place", {App(7), Desk(3)}, {3, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpritePlaceIn(c.bottomFirst), c.place) << c.what;
        EXPECT_EQ(SpritesMisplacedIn(c.bottomFirst), c.misplaced) << c.what;
    }
}

TEST(Stacking, AMirroredWindowGoesBetweenItsMirroredNeighbours) {
    // The layer's list, top first: mirrored windows 10..13 with one of ours
    // (50) that the core placed between 11 and 12.
    const std::vector<HWND> list{10, 11, 50, 12, 13};
    struct Case {
        const char* what;
        HWND window, below, above;
        std::optional<HWND> goesBelow;
    } cases[] = {
        {"already between its neighbours", 12, 13, 11, std::nullopt},
        {"already between, our own window in the way", 11, 12, 10, std::nullopt},
        {"raised above its old neighbour: just above the one below it", 13, 10, 0, HWND{0}},
        {"lowered under 13: just above 13, below whatever lies above that", 10, 13, 12, HWND{12}},
        {"just above the window below it, our own window staying over it", 10, 12, 11, HWND{50}},
        {"nothing below it: just below the one above", 10, 0, 13, HWND{13}},
        {"nothing mirrored on either side: at the top", 10, 0, 0, std::nullopt},
        {"a new window goes just above its neighbour below", 99, 12, 11, HWND{50}},
        {"a new window alone: at the top", 99, 0, 0, HWND{0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForeignPlace(list, c.window, c.below, c.above), c.goesBelow) << c.what;
}

}  // namespace
}  // namespace platform::x11
