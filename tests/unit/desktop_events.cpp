// What a desktop tells the core (desktop_events.h), on the simulated
// desktop: each report changes the layer's table as the program's own calls
// would, with the messages and repainting that go with it, and no more.
#include "platform/core/desktop_events.h"

#include <algorithm>

#include "tests/unit/layer_fixture.h"

namespace {

using namespace platform;

class DesktopEvents : public LayerTest {
protected:
    HWND Overlapped(const char* cls, int x, int y, int w, int h) {
        HWND hwnd = CreateWindow(cls, "Title", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, x, y, w, h,
                                 0, 0, 0, nullptr);
        ShowWindow(hwnd, SW_SHOWNA);
        return hwnd;
    }
    static gfx::Rect RectOf(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    int Count(HWND h, UINT message) { return static_cast<int>(MessagesOf(h, {message}).size()); }
};

TEST_F(DesktopEvents, ScreenSizeChangeMovesTheDesktopWindowAndTellsOurWindowsOnly) {
    RegisterTestClass();
    HWND main = Overlapped("Test", 10, 10, 200, 100);
    HWND icon = Overlapped("Test", 300, 10, 200, 100);
    ShowWindow(icon, SW_MINIMIZE);
    SetWindowPos(icon, 0, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ForeignState other;
    other.rect = {50, 50, 150, 150};
    other.visible = true;
    HWND foreign = AddForeignWindow(other);
    gfx::Rect movedIcon = RectOf(icon);
    RunFor(0);
    log().clear();

    ScreenSizeChanged(640, 400);
    std::vector<HWND> told;
    for (const MSG& m : context.queue)
        if (m.message == WM_DISPLAYCHANGE) {
            told.push_back(m.hwnd);
            EXPECT_EQ(m.lParam, MAKELPARAM(640, 400));
        }
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<HWND>{std::min(main, icon), std::max(main, icon)}));
    (void)foreign;  // another program's window is not told
    RunFor(0);
    EXPECT_EQ(context.get(GetDesktopWindow()).rect, (gfx::Rect{0, 0, 640, 400}));
    EXPECT_EQ(Count(main, WM_DISPLAYCHANGE), 1);
    // The icon was placed where the user put it, so it stays there.
    EXPECT_EQ(RectOf(icon), movedIcon);
}

TEST_F(DesktopEvents, AWindowMovedBySomeoneElseMovesAndUncoversWhereItWas) {
    RegisterTestClass();
    HWND w = Overlapped("Test", 10, 10, 200, 100);
    RunFor(0);
    ASSERT_NE(desk.screen().at(10, 50), gfx::DarkCyan);  // its frame
    EXPECT_TRUE(OwnWindowMoved(w, 40, 30));
    RunFor(0);
    EXPECT_EQ(RectOf(w), (gfx::Rect{40, 30, 240, 130}));
    EXPECT_EQ(desk.screen().at(10, 50), gfx::DarkCyan);
    EXPECT_NE(desk.screen().at(40, 50), gfx::DarkCyan);
    EXPECT_FALSE(OwnWindowMoved(w, 40, 30));  // the notice of a move already made

    ForeignState other;
    other.rect = {50, 50, 150, 150};
    other.visible = true;
    HWND foreign = AddForeignWindow(other);
    EXPECT_FALSE(OwnWindowMoved(foreign, 0, 0));  // not ours: the mirror reports those
    EXPECT_FALSE(OwnWindowMoved(0x7FFF, 0, 0));
}

// A manager keeping our icon on a shrinking screen moves it, but the icon
// lines up again along the bottom of each new screen; a move the user made
// (OwnWindowMoved) pins it instead.  The simulated screen keeps its size, so
// its one monitor shrinks and grows.
TEST_F(DesktopEvents, AnIconKeptOnScreenByTheManagerLinesUpAgainOnTheNextScreen) {
    RegisterTestClass();
    HWND icon = Overlapped("Test", 10, 10, 200, 100);
    ShowWindow(icon, SW_MINIMIZE);
    const gfx::Rect lined = RectOf(icon);
    const int below = desk.screenHeight() - lined.top;  // the icon and its title's room

    EXPECT_TRUE(OwnWindowKeptOnScreen(icon, lined.left, 200));
    EXPECT_EQ(RectOf(icon), lined);
    MonitorsChanged({{0, 0, 320, 240}}, 0);
    EXPECT_TRUE(OwnWindowKeptOnScreen(icon, lined.left, 100));  // after the new screen
    EXPECT_EQ(RectOf(icon), lined.offset(0, 240 - below - lined.top));
    MonitorsChanged({}, 0);
    EXPECT_TRUE(OwnWindowKeptOnScreen(icon, lined.left, 200));  // before it
    MonitorsChanged({{0, 0, 320, 240}}, 0);
    EXPECT_EQ(RectOf(icon), lined.offset(0, 240 - below - lined.top));
    MonitorsChanged({}, 0);
    EXPECT_EQ(RectOf(icon), lined);

    EXPECT_TRUE(OwnWindowMoved(icon, 50, 60));
    EXPECT_TRUE(OwnWindowKeptOnScreen(icon, 50, 20));
    EXPECT_EQ(RectOf(icon).top, 60);
    MonitorsChanged({{0, 0, 320, 240}}, 0);
    EXPECT_EQ(RectOf(icon).left, 50);
    EXPECT_EQ(RectOf(icon).top, 60);
    EXPECT_FALSE(OwnWindowKeptOnScreen(0x7FFF, 0, 0));
}

TEST_F(DesktopEvents, AnIconShownElsewhereMovesQuietlyAndUncoversWhereItWas) {
    RegisterTestClass();
    HWND icon = Overlapped("Test", 10, 10, 200, 100);
    ShowWindow(icon, SW_MINIMIZE);
    gfx::Rect was = RectOf(icon);
    RunFor(0);
    log().clear();
    int drawn = 0;
    for (int y = was.top; y < was.bottom; y += 8)
        for (int x = was.left; x < was.right; x += 8)
            drawn += desk.screen().at(x, y) != gfx::DarkCyan;
    ASSERT_GT(drawn, 0);

    gfx::Rect r = IconShownAt(icon, 600, 5);
    EXPECT_EQ(r, (gfx::Rect{600, 5, 600 + was.width(), 5 + was.height()}));
    EXPECT_EQ(RectOf(icon), r);
    EXPECT_EQ(Count(icon, WM_MOVE), 0);  // the tray placed it: nothing for the program
    // Where it lay is the desktop's again, painted at once.
    for (int y = was.top; y < was.bottom; y += 8)
        for (int x = was.left; x < was.right; x += 8)
            ASSERT_EQ(desk.screen().at(x, y), gfx::DarkCyan) << x << "," << y;

    HWND plain = Overlapped("Test", 10, 200, 100, 100);
    EXPECT_TRUE(IconShownAt(plain, 0, 0).empty());  // only an icon
    EXPECT_EQ(RectOf(plain), (gfx::Rect{10, 200, 110, 300}));

    ArrangeIconAgain(icon);
    EXPECT_EQ(RectOf(icon), was);  // back in the row along the bottom
}

TEST_F(DesktopEvents, CloseGoesToTheMainWindowAndTheActiveWindowOfOursStays) {
    RegisterTestClass("Other");
    RegisterTestClass("Main");
    HWND other = Overlapped("Other", 10, 10, 100, 100);
    HWND main = Overlapped("Main", 200, 10, 100, 100);
    RunFor(0);
    log().clear();
    EXPECT_TRUE(RequestClose("main"));  // class names match in any case
    ASSERT_EQ(context.queue.size(), 1u);
    EXPECT_EQ(context.queue.front().hwnd, main);
    EXPECT_EQ(context.queue.front().message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(context.queue.front().wParam, static_cast<WPARAM>(SC_CLOSE));
    context.queue.clear();
    EXPECT_FALSE(RequestClose("Nobody"));
    EXPECT_TRUE(context.queue.empty());

    // The desktop names no active window: ours keeps the focus it has.
    SetActiveWindow(other);
    SetForeignActiveWindow(0);
    EXPECT_EQ(GetActiveWindow(), other);
    ForeignState s;
    s.rect = {0, 0, 10, 10};
    s.visible = true;
    HWND foreign = AddForeignWindow(s);
    SetForeignActiveWindow(foreign);
    EXPECT_EQ(GetActiveWindow(), foreign);
    SetForeignActiveWindow(0);
    EXPECT_EQ(GetActiveWindow(), HWND{0});
}

TEST_F(DesktopEvents, OwnTopLevelSeesOnlyOurTopLevelWindows) {
    RegisterTestClass();
    HWND w = Overlapped("Test", 10, 10, 200, 100);
    HWND child = CreateWindow("Test", "", WS_CHILD, 0, 0, 10, 10, w, 0, 0, nullptr);
    ForeignState s;
    s.rect = {0, 0, 10, 10};
    HWND foreign = AddForeignWindow(s);
    std::optional<OwnWindowView> v = OwnTopLevel(w);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->classKey, "TEST");
    EXPECT_EQ(v->title, "Title");
    EXPECT_EQ(v->rect, (gfx::Rect{10, 10, 210, 110}));
    EXPECT_TRUE(v->visible);
    for (HWND h : {child, foreign, GetDesktopWindow(), HWND{0x7FFF}})
        EXPECT_FALSE(OwnTopLevel(h)) << h;
}

}  // namespace
