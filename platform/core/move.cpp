// Move in a system menu (SC_MOVE): the window follows the arrow keys and
// the pointer until Enter or a left click puts it down; Esc puts it back
// where it was.  As the old system did it for the keyboard's Move, but the
// window itself follows (an icon is small: there is no outline to draw).
//
// The loop holds the capture and the keyboard focus, so every key and every
// motion goes to the moving window, and takes those messages before the
// window's procedure sees them.  Each step is an ordinary SetWindowPos, so
// whatever hangs on the window's place (roaches under it, what it uncovers,
// the icon's title on the desktop, the place an icon keeps) follows exactly
// as after any other move.  A desktop learns of the move from the capture:
// the X11 desktop grabs the pointer and the keyboard for the window that
// holds it.
#include <algorithm>
#include <tuple>

#include "platform/core/internal.h"

namespace platform {

namespace {

// Pixels a press of an arrow key moves the window, as the old system's
// keyboard move did.
constexpr int kKeyStep = 8;

bool IsInput(UINT message) {
    return (message >= WM_KEYDOWN && message <= 0x0108) ||  // keys, characters, system keys
           (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK);
}

struct MoveLoop {
    HWND hwnd;
    gfx::Rect start;
    int wantX, wantY;           // where the pointer and keys say, before the screen's edges
    std::optional<POINT> last;  // the pointer, as the last message from it had it
    bool done = false;
    bool cancelled = false;

    // The top-left corner that keeps the window (an icon with its title)
    // on the screen.
    std::pair<int, int> onScreen() const { return KeepOnScreen(ctx().get(hwnd), wantX, wantY); }

    void place() {
        auto [x, y] = onScreen();
        const Window& w = ctx().get(hwnd);
        if (x == w.rect.left && y == w.rect.top) return;
        SetWindowPos(hwnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void follow(POINT pt) {
        if (last) {
            wantX += pt.x - last->x;
            wantY += pt.y - last->y;
        }
        last = pt;
        place();
    }

    void step(int dx, int dy) {
        // From where the window is: a key pressed at an edge moves it back at once.
        std::tie(wantX, wantY) = onScreen();
        wantX += dx;
        wantY += dy;
        place();
    }

    // Takes every input message of the moving window.
    bool take(const MSG& msg) {
        if (msg.hwnd != hwnd || !IsInput(msg.message) || !ctx().find(hwnd)) return false;
        switch (msg.message) {
            case WM_MOUSEMOVE:
                follow(msg.pt);
                break;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                follow(msg.pt);
                done = true;
                break;
            case WM_KEYDOWN:
                switch (msg.wParam) {
                    case VK_LEFT:
                        step(-kKeyStep, 0);
                        break;
                    case VK_RIGHT:
                        step(kKeyStep, 0);
                        break;
                    case VK_UP:
                        step(0, -kKeyStep);
                        break;
                    case VK_DOWN:
                        step(0, kKeyStep);
                        break;
                    case VK_RETURN:
                        done = true;
                        break;
                    case VK_ESCAPE:
                        done = cancelled = true;
                        break;
                }
                break;
        }
        return true;  // characters, releases and other buttons mean nothing here
    }
};

}  // namespace

std::pair<int, int> KeepOnScreen(const Window& w, int x, int y) {
    Context& c = ctx();
    const gfx::Rect area = w.iconic ? IconArea(w) : w.rect;
    // The area's edges from the window's corner.
    int left = area.left - w.rect.left, top = area.top - w.rect.top;
    int right = area.right - w.rect.left, bottom = area.bottom - w.rect.top;
    if (w.iconic) {
        // An icon stays whole on one monitor, the one under its middle (or
        // the nearest): between two monitors of different sizes part of the
        // screen is seen by nobody.
        const gfx::Rect m = MonitorAt(x + (left + right) / 2, y + (top + bottom) / 2);
        x = std::max(m.left - left, std::min(x, m.right - right));
        y = std::max(m.top - top, std::min(y, m.bottom - bottom));
        return {x, y};
    }
    x = std::max(-left, std::min(x, c.desktop.screenWidth() - right));
    y = std::max(-top, std::min(y, c.desktop.screenHeight() - bottom));
    return {x, y};
}

void TrackMove(HWND hwnd) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w || w->parent || w->foreign || !w->visible || !InputAllowed(hwnd) ||
        !c.desktop.userMovable(hwnd))
        return;
    const bool iconic = w->iconic;
    const auto placeBefore = w->iconPlace;
    MoveLoop loop{hwnd, w->rect, w->rect.left, w->rect.top, c.pointer};
    HWND oldCapture = c.captureWindow;
    HWND oldFocus = c.focusWindow;
    c.captureWindow = hwnd;
    c.focusWindow = hwnd;
    // The window may go or change under the loop, or another window take
    // the capture: the move ends there.  A capture only lent (a button of a
    // message box that came up meanwhile) comes back.
    auto over = [&] {
        Window* now = c.find(hwnd);
        if (now && !c.captureWindow) c.captureWindow = hwnd;
        return loop.done || !now || !now->visible || now->iconic != iconic ||
               c.captureWindow != hwnd || !c.desktop.userMovable(hwnd);
    };
    RunModalLoop(over, [&](const MSG& msg) { return loop.take(msg); });
    if (c.captureWindow == hwnd) c.captureWindow = c.find(oldCapture) ? oldCapture : 0;
    if (c.focusWindow == hwnd) c.focusWindow = c.find(oldFocus) ? oldFocus : 0;
    if (!c.find(hwnd) || !loop.cancelled || !c.desktop.userMovable(hwnd)) return;
    // Esc: back where it was, and an icon keeps the place it kept before.
    SetWindowPos(hwnd, 0, loop.start.left, loop.start.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (Window* now = c.find(hwnd); now && now->iconic == iconic) now->iconPlace = placeBefore;
}

}  // namespace platform
