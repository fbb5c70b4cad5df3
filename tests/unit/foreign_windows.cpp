// Other programs' windows as a desktop reports them (foreign.h), against
// what hostile or buggy clients do: transient-for hints that point at each
// other, and windows by the thousand that come and go.
#include <vector>

#include "platform/core/foreign.h"
#include "tests/unit/layer_fixture.h"

namespace {

using namespace platform;

class ForeignWindows : public LayerTest {
protected:
    static HWND Add(HWND owner = 0) {
        ForeignState s;
        s.rect = {0, 0, 100, 100};
        s.visible = true;
        s.owner = owner;
        return AddForeignWindow(s);
    }
    static void SetOwner(HWND hwnd, HWND owner) {
        ForeignState s;
        s.rect = {0, 0, 100, 100};
        s.visible = true;
        s.owner = owner;
        UpdateForeignWindow(hwnd, s);
    }
    // How many steps GetParent takes from hwnd to the top; -1 if it never gets there.
    static int StepsToTop(HWND hwnd) {
        for (int steps = 0; steps < 100; ++steps) {
            hwnd = GetParent(hwnd);
            if (!hwnd) return steps;
        }
        return -1;
    }
};

// Two, then five, windows each naming the next as its owner and the last
// naming the first: the hint that would close the loop is not taken, so every
// walk up the owners (a wandering roach's, for one) ends.
TEST_F(ForeignWindows, OwnersThatPointAtEachOtherNeverFormALoop) {
    for (int n : {2, 5}) {
        std::vector<HWND> w;
        for (int i = 0; i < n; ++i) w.push_back(Add());
        for (int i = 0; i < n; ++i) SetOwner(w[i], w[(i + 1) % n]);
        for (HWND h : w) EXPECT_GE(StepsToTop(h), 0) << n << " windows";
        // The last hint, the one that would have closed the loop, is refused.
        EXPECT_EQ(GetWindow(w[n - 1], GW_OWNER), HWND{0}) << n << " windows";
        EXPECT_EQ(GetWindow(w[0], GW_OWNER), w[1]) << n << " windows";
        // A window may not own itself either.
        SetOwner(w[0], w[0]);
        EXPECT_EQ(GetWindow(w[0], GW_OWNER), HWND{0});
        for (HWND h : w) RemoveForeignWindow(h);
    }
}

// Every window that comes and goes leaves nothing behind in the layer.
TEST_F(ForeignWindows, WindowsThatComeAndGoLeaveNoEntries) {
    Add();  // one that stays, so the shared state exists before counting
    const std::size_t procedures = context.procedures.size();
    const std::size_t windows = context.windows.size();
    const std::size_t topLevel = context.topLevel.size();
    for (int i = 0; i < 10000; ++i) RemoveForeignWindow(Add());
    EXPECT_EQ(context.procedures.size(), procedures);
    EXPECT_EQ(context.windows.size(), windows);
    EXPECT_EQ(context.topLevel.size(), topLevel);
}

}  // namespace
