// The compositor's window lists into the layer's window table: after each
// list, the layer's stacking order, rectangles and active window are the
// list's, and our own windows keep their places among them.
#include "platform/core/foreign.h"
#include "platform/wayland/foreign_sync.h"
#include "tests/unit/layer_fixture.h"

namespace {

using namespace platform;
using platform::wayland::ForeignSync;
using platform::wayland::SourceWindow;
using platform::wayland::WindowList;

class ForeignSyncTest : public LayerTest {
protected:
    static SourceWindow W(std::uint64_t id, gfx::Rect r, bool focused = false) {
        return {id, r, "window " + std::to_string(id), "foot", focused, false};
    }
    // The layer's top-level windows, top first, as source ids 1 to 9 (0: ours).
    static std::vector<std::uint64_t> Order(const ForeignSync& sync) {
        std::vector<std::uint64_t> out;
        for (HWND h : StackingOrder()) {
            std::uint64_t id = 0;
            for (std::uint64_t i = 1; i <= 9; ++i)
                if (sync.handleOf(i) == h) id = i;
            out.push_back(id);
        }
        return out;
    }
    static gfx::Rect RectOf(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
};

TEST_F(ForeignSyncTest, EachListBecomesTheLayersOrderAndPlaces) {
    RegisterTestClass();
    HWND ours = Popup(5, 5, 20, 20);
    ForeignSync sync(1);

    // A box of ours in the list (sway lists it too) is no cover of another
    // program's.
    SourceWindow box = W(5, {60, 60, 90, 90});
    box.ours = true;
    sync.apply(
        {W(1, {0, 0, 100, 100}), W(2, {50, 50, 150, 150}), box, W(3, {200, 0, 300, 80}, true)});
    EXPECT_EQ(Order(sync), (std::vector<std::uint64_t>{3, 2, 1, 0}));
    EXPECT_EQ(sync.handleOf(5), HWND(0));
    EXPECT_EQ(RectOf(sync.handleOf(2)), (gfx::Rect{50, 50, 150, 150}));
    EXPECT_EQ(GetActiveWindow(), sync.handleOf(3));

    // 1 raised to the top and moved, 2 gone, 4 new between 3 and 1; our
    // popup raised above all of them stays there.
    SetWindowPos(ours, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND two = sync.handleOf(2);
    sync.apply({W(3, {200, 0, 300, 80}), W(4, {10, 10, 20, 20}, true), W(1, {300, 300, 400, 400})});
    EXPECT_EQ(Order(sync), (std::vector<std::uint64_t>{0, 1, 4, 3}));
    EXPECT_FALSE(IsWindow(two));
    EXPECT_EQ(sync.handleOf(2), HWND(0));
    EXPECT_EQ(RectOf(sync.handleOf(1)), (gfx::Rect{300, 300, 400, 400}));
    EXPECT_EQ(GetActiveWindow(), sync.handleOf(4));

    // The same list again changes nothing; an empty one ends them all.
    auto before = StackingOrder();
    sync.apply({W(3, {200, 0, 300, 80}), W(4, {10, 10, 20, 20}, true), W(1, {300, 300, 400, 400})});
    EXPECT_EQ(StackingOrder(), before);
    sync.apply({});
    EXPECT_EQ(StackingOrder(), std::vector<HWND>{ours});
}

TEST_F(ForeignSyncTest, FocusOnlyPassedOnWhenItChanges) {
    RegisterTestClass();
    ForeignSync sync(1);
    sync.apply({W(1, {0, 0, 10, 10}, true)});
    HWND ours = Popup(5, 5, 20, 20);
    SetActiveWindow(ours);  // the user went to our dialog before sway told
    sync.apply({W(1, {0, 0, 10, 10}, true)});
    EXPECT_EQ(GetActiveWindow(), ours);
    sync.apply({W(1, {0, 0, 10, 10})});  // focus on a window of ours: none of theirs named
    EXPECT_EQ(GetActiveWindow(), ours);
}

TEST_F(ForeignSyncTest, LayoutPixelsDividedByTheScaleRoundedOutward) {
    ForeignSync sync(2);
    sync.apply({W(1, {100, 51, 301, 200}), W(2, {-3, -4, 5, 7})});
    EXPECT_EQ(RectOf(sync.handleOf(1)), (gfx::Rect{50, 25, 151, 100}));
    EXPECT_EQ(RectOf(sync.handleOf(2)), (gfx::Rect{-2, -2, 3, 4}));
    sync.clear();
    EXPECT_TRUE(StackingOrder().empty());
}

}  // namespace
