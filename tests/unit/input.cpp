// Input as the playground and the real desktop send it: real downs,
// motions and ups.  Captions drag their windows, motion reaches the capture
// in client coordinates and is merged while not yet taken, and a second
// click while a system menu is open closes the window or restores the icon.
#include <cctype>
#include <functional>

#include "platform/core/internal.h"
#include "platform/core/nonclient.h"
#include "platform/sim/app_windows.h"
#include "platform/core/input.h"
#include "tests/unit/layer_fixture.h"

namespace {

using platform::NonClientHit;
using platform::NonClientPart;
using platform::Button;

struct Point {
    int x, y;
};

class Input : public LayerTest {
protected:
    HWND App(const char* name, int x, int y, int w, int h) {
        platform::sim::AppWindowPlan plan;
        plan.name = name;
        plan.x = x, plan.y = y, plan.width = w, plan.height = h;
        return platform::sim::CreateAppWindow(plan);
    }

    // The first point of a window, row by row, that lies on the given part.
    static Point PartOf(HWND h, NonClientPart part) {
        RECT r;
        GetWindowRect(h, &r);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (NonClientHit(h, x, y) == part) return {x, y};
        ADD_FAILURE() << "no such part";
        return {0, 0};
    }

    // Pumps messages; whenever the loop runs dry, `whenIdle` may inject
    // more input and return true, or return false to end the pump.
    void Pump(const std::function<bool()>& whenIdle) {
        desk.setIdleHandler([&](std::optional<std::uint32_t>) { return whenIdle(); });
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
        context.ended = false;
        desk.setIdleHandler(nullptr);
    }

    bool MenuOpen() {
        platform::Window* w = context.find(context.captureWindow);
        return w && w->className == "#32768";
    }

    platform::Input input;
};

TEST_F(Input, CaptionDragMovesAndActivatesTheWindow) {
    HWND back = App("Back", 100, 100, 200, 150);
    HWND front = App("Front", 150, 120, 200, 150);
    ASSERT_EQ(GetActiveWindow(), front);
    Point grab = PartOf(back, NonClientPart::Caption);
    input.buttonDown(Button::Left, grab.x, grab.y);
    EXPECT_EQ(GetActiveWindow(), back);
    EXPECT_EQ(input.dragging(), back);
    input.mouseMove(grab.x + 10, grab.y + 5);
    input.mouseMove(grab.x + 40, grab.y + 25);
    input.buttonUp(Button::Left, grab.x + 40, grab.y + 25);
    input.mouseMove(grab.x + 90, grab.y + 90);  // the button is up: no more dragging
    RECT r;
    GetWindowRect(back, &r);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 125);
    EXPECT_EQ(input.dragging(), 0);
}

// The program's icon appears above the active Notepad without taking the
// activation; a press on Notepad, in its caption or its client area, brings it
// over the icon.  A window kept above all others stays above it.
TEST_F(Input, PressedActiveWindowComesAboveAnIconStackedOverIt) {
    for (bool drag : {true, false}) {
        SCOPED_TRACE(drag ? "caption drag" : "client press");
        HWND notepad = App("Notepad", 100, 100, 200, 150);
        platform::sim::AppWindowPlan plan;
        plan.name = "Topmost", plan.x = 400, plan.y = 300, plan.width = 100, plan.height = 80;
        plan.topmost = true;
        HWND topmost = platform::sim::CreateAppWindow(plan);
        SetActiveWindow(notepad);
        plan.name = "Icon", plan.topmost = false, plan.iconic = true;
        HWND icon = platform::sim::CreateAppWindow(plan);
        ASSERT_EQ(GetActiveWindow(), notepad);
        ASSERT_EQ(context.topLevel, (std::vector<HWND>{topmost, icon, notepad}));
        RECT ir;
        GetWindowRect(icon, &ir);
        const int iconX = (ir.left + ir.right) / 2, iconY = (ir.top + ir.bottom) / 2;
        if (drag) {
            Point grab = PartOf(notepad, NonClientPart::Caption);
            input.buttonDown(Button::Left, grab.x, grab.y);
            input.mouseMove(iconX, iconY);
            input.buttonUp(Button::Left, iconX, iconY);
        } else {
            input.press(Button::Left, 200, 200);
        }
        EXPECT_EQ(GetActiveWindow(), notepad);
        EXPECT_EQ(context.topLevel, (std::vector<HWND>{topmost, notepad, icon}));
        if (drag) {
            EXPECT_EQ(WindowFromPoint(
                          {static_cast<std::int16_t>(iconX), static_cast<std::int16_t>(iconY)}),
                      notepad);
        }
        context.queue.clear();
        for (HWND h : {icon, topmost, notepad}) DestroyWindow(h);
    }
}

TEST_F(Input, OnlyTheCaptionOfAnEnabledWindowDrags) {
    HWND w = App("Notepad", 100, 100, 200, 150);
    struct Case {
        const char* what;
        Point at;
        bool enabled;
        HWND dragged;
    };
    Point caption = PartOf(w, NonClientPart::Caption);
    for (const Case& c :
         {Case{"caption", caption, true, w},
          Case{"caption of a disabled window", caption, false, 0},
          Case{"border", PartOf(w, NonClientPart::Border), true, 0},
          Case{"client area", {200, 200}, true, 0}, Case{"desktop", {20, 20}, true, 0}}) {
        SCOPED_TRACE(c.what);
        EnableWindow(w, c.enabled);
        input.buttonDown(Button::Left, c.at.x, c.at.y);
        EXPECT_EQ(input.dragging(), c.dragged);
        input.buttonUp(Button::Left, c.at.x, c.at.y);
        context.queue.clear();
    }
}

TEST_F(Input, MotionReachesTheCaptureInClientCoordinatesAndIsMerged) {
    RegisterTestClass();
    HWND popup = Popup(100, 100, 50, 50);
    context.captureWindow = popup;
    input.mouseMove(90, 95);  // outside it: the capture still hears
    ASSERT_EQ(context.queue.size(), 1u);
    EXPECT_EQ(context.queue.back().hwnd, popup);
    EXPECT_EQ(context.queue.back().message, WM_MOUSEMOVE);
    EXPECT_EQ(static_cast<std::int16_t>(LOWORD(context.queue.back().lParam)), -10);
    EXPECT_EQ(static_cast<std::int16_t>(HIWORD(context.queue.back().lParam)), -5);
    input.mouseMove(120, 130);
    ASSERT_EQ(context.queue.size(), 1u);  // not yet taken: replaced
    EXPECT_EQ(context.queue.back().lParam, MAKELPARAM(20, 30));

    context.captureWindow = 0;
    context.queue.clear();
    input.mouseMove(300, 300);  // the bare desktop has no use for motion
    EXPECT_TRUE(context.queue.empty());
}

// The first click opens the system menu; a second at the same place closes
// the window, unless it comes too late, when it only dismisses the menu.
TEST_F(Input, SecondClickOnTheSystemMenuBoxCloses) {
    for (std::uint32_t delay : {100u, 600u}) {
        SCOPED_TRACE(delay);
        HWND w = App("Notepad", 100, 100, 200, 150);
        Point box = PartOf(w, NonClientPart::SysMenu);
        input.press(Button::Left, box.x, box.y);
        bool second = false;
        Pump([&] {
            if (!MenuOpen() || second) return false;
            second = true;
            desk.setClock(desk.now() + delay);
            input.press(Button::Left, box.x, box.y);
            return true;
        });
        EXPECT_TRUE(second);
        EXPECT_FALSE(MenuOpen());
        EXPECT_EQ(IsWindow(w) != 0, delay > 500);
        if (IsWindow(w)) DestroyWindow(w);
    }
}

TEST_F(Input, SecondClickOnAnIconRestoresIt) {
    HWND w = App("Notepad", 100, 100, 200, 150);
    ShowWindow(w, SW_MINIMIZE);
    RECT r;
    GetWindowRect(w, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    input.press(Button::Left, x, y);
    bool second = false;
    Pump([&] {
        if (!MenuOpen() || second) return false;
        second = true;
        input.press(Button::Left, x + 1, y);
        return true;
    });
    EXPECT_TRUE(second);
    EXPECT_FALSE(IsIconic(w));
    EXPECT_FALSE(MenuOpen());
}

// An icon's menu opens above the icon, or below an icon at the top of the
// screen (a tray's), never over it: the release of the click that opened it
// must not choose a row.
TEST_F(Input, IconMenuNeverCoversTheIcon) {
    for (bool atTop : {false, true}) {
        SCOPED_TRACE(atTop ? "icon at the top" : "icon at the bottom");
        HWND w = App("Notepad", 100, 100, 200, 150);
        ShowWindow(w, SW_MINIMIZE);
        if (atTop) context.get(w).rect = {600, 1, 632, 33};
        RECT icon;
        GetWindowRect(w, &icon);
        int x = icon.left + 16, y = icon.top + 16;
        input.buttonDown(Button::Left, x, y);
        RECT menu{};
        bool released = false;
        Pump([&] {
            if (!MenuOpen()) return false;
            if (released) {
                input.key(VK_ESCAPE, 0x1B);
                return true;
            }
            GetWindowRect(context.captureWindow, &menu);
            input.buttonUp(Button::Left, x, y);
            released = true;
            return true;
        });
        EXPECT_TRUE(released);
        if (atTop)
            EXPECT_EQ(menu.top, icon.bottom);
        else
            EXPECT_EQ(menu.bottom, icon.top);
        EXPECT_LE(menu.right, 640);
        EXPECT_TRUE(IsWindow(w));  // Esc chose nothing
        DestroyWindow(w);
    }
}

// In an open menu a row's underlined letter chooses it; the letter of a
// grey row chooses nothing.
TEST_F(Input, MenuLetterChoosesItsRow) {
    struct Case {
        char letter;
        bool chosen;
    };
    for (Case k : {Case{'x', true}, Case{'N', false}}) {
        SCOPED_TRACE(k.letter);
        HWND w = App("Notepad", 100, 100, 200, 150);
        ShowWindow(w, SW_MINIMIZE);
        RECT icon;
        GetWindowRect(w, &icon);
        input.press(Button::Left, icon.left + 16, icon.top + 16);
        int typed = 0;
        bool openAfterLetter = false;
        Pump([&] {
            if (typed == 1) openAfterLetter = MenuOpen();
            if (!MenuOpen() || typed == 2) return false;
            if (typed++ == 0)
                input.key(static_cast<WPARAM>(std::toupper(k.letter)), k.letter);
            else
                input.key(VK_ESCAPE, 0x1B);
            return true;
        });
        EXPECT_EQ(openAfterLetter, !k.chosen);
        EXPECT_EQ(IsIconic(w) == 0, k.chosen);  // Maximize opens the icon
        DestroyWindow(w);
    }
}

// The real desktop names the top-level window the server found under the
// pointer; the press goes there even where the layer's table stacks another
// window above it.
TEST_F(Input, PressGoesToTheWindowTheDesktopNames) {
    RegisterTestClass();
    HWND below = Popup(100, 100, 100, 100);
    HWND above = Popup(150, 150, 100, 100);
    ASSERT_EQ(WindowFromPoint({160, 160}), above);
    input.buttonDown(Button::Left, 160, 160, below);
    input.buttonUp(Button::Left, 160, 160, below);
    RunFor(0);
    EXPECT_EQ(MessagesOf(below, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_TRUE(MessagesOf(above, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

}  // namespace
