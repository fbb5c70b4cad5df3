// Exposure: when a window moves, is minimized, closed or hidden off a lower
// window, that window gets exactly the uncovered part to repaint, in one
// WM_PAINT; the desktop repaints its own uncovered background at once; and
// drawing on the desktop never lands on a window.
#include "platform/core/internal.h"
#include "tests/unit/layer_fixture.h"

namespace {

using platform::ctx;

class Exposure : public LayerTest {
protected:
    void SetUp() override {
        RegisterTestClass();
        lower = Popup(100, 100, 100, 100);
        upper = Popup(150, 150, 100, 100);  // covers lower's bottom-right quarter
        RunFor(0);
        log().clear();
        hook() = [this](HWND h, UINT m, WPARAM, LPARAM) {
            if (h == lower && m == WM_PAINT) painted.push_back(ctx().get(lower).update);
            return false;
        };
    }
    HWND lower = 0, upper = 0;
    std::vector<gfx::Region> painted;
};

TEST_F(Exposure, UncoveringGivesExactlyTheUncoveredPartInOnePaint) {
    struct Case {
        const char* what;
        std::function<void(HWND)> change;
    };
    const std::vector<Case> cases{
        {"moved away", [](HWND u) { MoveWindow(u, 400, 300, 100, 100, TRUE); }},
        {"hidden", [](HWND u) { ShowWindow(u, SW_HIDE); }},
        {"destroyed", [](HWND u) { DestroyWindow(u); }},
        {"minimized", [](HWND u) { ShowWindow(u, SW_MINIMIZE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        if (IsWindow(upper)) DestroyWindow(upper);
        RunFor(0);
        upper = Popup(150, 150, 100, 100);
        RunFor(0);
        painted.clear();
        c.change(upper);
        RunFor(0);
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_TRUE(painted[0] == gfx::Region(gfx::Rect{150, 150, 200, 200}));
    }
}

TEST_F(Exposure, NothingUncoveredMeansNoPaint) {
    MoveWindow(upper, 140, 140, 100, 100, TRUE);  // covers all it covered, and more
    RunFor(0);
    EXPECT_TRUE(painted.empty());
}

TEST_F(Exposure, DesktopRepaintsUncoveredBackgroundAtOnce) {
    desk.screen().fill({400, 300, 500, 400}, gfx::Red, gfx::Region(desk.screen().bounds()));
    MoveWindow(upper, 400, 300, 100, 100, TRUE);  // draws nothing: the test class has no brush
    MoveWindow(upper, 0, 0, 100, 100, TRUE);
    // No loop ran: the desktop's background is back where the window was.
    EXPECT_EQ(desk.screen().at(450, 350), gfx::DarkCyan);
}

TEST_F(Exposure, DesktopDrawingIsClippedByWindowsAbove) {
    HDC dc = GetDC(GetDesktopWindow());
    RECT all{0, 0, 640, 480};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    desk.screen().fill({0, 0, 640, 480}, gfx::White, gfx::Region(desk.screen().bounds()));
    FillRect(dc, &all, red);
    ReleaseDC(GetDesktopWindow(), dc);
    EXPECT_EQ(desk.screen().at(10, 10), gfx::Red);
    EXPECT_EQ(desk.screen().at(120, 120), gfx::White);  // lower
    EXPECT_EQ(desk.screen().at(240, 240), gfx::White);  // upper
}

TEST_F(Exposure, HiddenWindowsAreNotAskedToPaint) {
    ShowWindow(lower, SW_HIDE);
    InvalidateRect(lower, nullptr, TRUE);
    RunFor(0);
    EXPECT_TRUE(painted.empty());
}

}  // namespace
