#include "platform/core/input.h"

#include <cstdlib>

#include "platform/core/internal.h"
#include "platform/core/nonclient.h"

namespace platform {

namespace {

constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr char kMenuClass[] = "#32768";
// The core's double-click rule: the same place, twice within half a second.
constexpr std::uint32_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;

UINT DownMessage(Button b) {
    switch (b) {
        case Button::Left:
            return WM_LBUTTONDOWN;
        case Button::Right:
            return WM_RBUTTONDOWN;
        case Button::Middle:
            return WM_MBUTTONDOWN;
    }
    return WM_LBUTTONDOWN;
}

LPARAM At(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// The window under a point: within `under` when the desktop said which
// top-level window that is.
HWND WindowAt(int x, int y, HWND under) {
    Context& c = ctx();
    if (under && c.find(under)) return ChildWindowAt(under, x, y);
    return WindowFromPoint({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
}

// Where the pointer's messages go: the capture, else the window under it.
HWND PointerTarget(int x, int y, HWND under) {
    Context& c = ctx();
    // A capture that may take no input (a system-modal box came up over a
    // menu or a move) lets the pointer reach that box.
    if (c.find(c.captureWindow) && InputAllowed(c.captureWindow)) return c.captureWindow;
    return WindowAt(x, y, under);
}

// The pointer is at (x, y): every message posted from now on carries that
// point (MSG.pt), as the old system's queue stamped its messages.
void PointerAt(int x, int y) {
    ctx().pointer = POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

// The area a window's pointer messages are measured from: its client area,
// or the whole icon.
gfx::Rect PointerArea(const Window& w) {
    return w.iconic ? w.rect : ClientRectScreen(w);
}

}  // namespace

void Input::press(Button b, int x, int y) {
    buttonDown(b, x, y);
    buttonUp(b, x, y);
}

void Input::buttonDown(Button b, int x, int y, HWND under) {
    Context& cx = ctx();
    PointerAt(x, y);
    UINT down = DownMessage(b);
    if (b == Button::Left && secondMenuClick(x, y, under)) return;
    HWND target = PointerTarget(x, y, under);
    if (!target) return;  // off the screen
    if (target == cx.desktopWindow) {
        PostInput(target, down, 0, At(x, y));
        return;
    }
    HWND top = TopLevelOf(target);
    Window& tw = cx.get(top);
    // A pressed window comes to the top even when it is active already: a
    // window that appeared above it without taking the activation (an icon)
    // must not stay over the window the user is working with.
    if (!cx.captureWindow && InputAllowed(target) && !tw.iconic && (tw.style & WS_CAPTION) &&
        (cx.activeWindow != top || !OnTop(top)))
        ActivateWindow(top);
    Window* w = cx.find(target);
    if (!w) return;
    gfx::Rect area = PointerArea(*w);
    if (area.contains(x, y) || target == cx.captureWindow || w->iconic) {
        if (b == Button::Left && w->iconic && target != cx.captureWindow)
            menuPress_ = {target, cx.desktop.now(), x, y};
        PostInput(target, down, 0, At(x - area.left, y - area.top));
    } else if (down == WM_LBUTTONDOWN) {
        NonClientPart part = NonClientHit(target, x, y);
        if (part == NonClientPart::Caption && target == top && InputAllowed(top))
            startDrag(top, x, y);
        if (part == NonClientPart::SysMenu && InputAllowed(target))
            menuPress_ = {target, cx.desktop.now(), x, y};
        PostInput(target, WM_NCLBUTTONDOWN, 0, At(x, y));
    }
}

void Input::buttonUp(Button b, int x, int y, HWND under) {
    Context& cx = ctx();
    PointerAt(x, y);
    if (b == Button::Left && drag_) {
        drag_.reset();  // the move loop takes the release that ends it
        return;
    }
    UINT up = DownMessage(b) + 1;
    HWND target = PointerTarget(x, y, under);
    if (!target) return;
    if (target == cx.desktopWindow) {
        PostInput(target, up, 0, At(x, y));
        return;
    }
    Window* w = cx.find(target);
    if (!w) return;
    gfx::Rect area = PointerArea(*w);
    if (area.contains(x, y) || target == cx.captureWindow || w->iconic)
        PostInput(target, up, 0, At(x - area.left, y - area.top));
}

void Input::mouseMove(int x, int y, HWND under) {
    Context& cx = ctx();
    PointerAt(x, y);
    if (drag_) {
        Window* w = cx.find(drag_->window);
        if (!w || w->iconic || !w->visible) {
            drag_.reset();
            return;
        }
        int left = x - drag_->dx, top = y - drag_->dy;
        if (left != w->rect.left || top != w->rect.top)
            MoveWindow(drag_->window, left, top, w->rect.width(), w->rect.height(), TRUE);
        return;
    }
    HWND target = PointerTarget(x, y, under);
    // The desktop has no use for motion; sparing it keeps the queue short.
    if (!target || target == cx.desktopWindow || !InputAllowed(target)) return;
    Window& w = cx.get(target);
    gfx::Rect area = PointerArea(w);
    if (!area.contains(x, y) && target != cx.captureWindow && !w.iconic) return;
    LPARAM at = At(x - area.left, y - area.top);
    // Motion not yet taken is replaced, not queued behind, as the old
    // system's queue did: a slow window sees where the pointer is now.
    if (!cx.queue.empty() && cx.queue.back().hwnd == target &&
        cx.queue.back().message == WM_MOUSEMOVE) {
        cx.queue.back().lParam = at;
        cx.queue.back().time = cx.desktop.now();
        cx.queue.back().pt = *cx.pointer;
        return;
    }
    PostInput(target, WM_MOUSEMOVE, 0, at);
}

void Input::key(WPARAM vk, int ch) {
    HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
    if (!target) return;
    PostInput(target, WM_KEYDOWN, vk, 1);
    if (ch >= 0) PostInput(target, WM_CHAR, static_cast<WPARAM>(ch), 1);
    PostInput(target, WM_KEYUP, vk, 1);
}

// A left press while the system menu of the window under it is open, soon
// after and close to the press that opened it: the menu goes, and the press
// becomes the double click the first press began.
bool Input::secondMenuClick(int x, int y, HWND under) {
    Context& cx = ctx();
    Window* menu = cx.find(cx.captureWindow);
    MenuPress first = menuPress_;
    if (!menu || menu->className != kMenuClass || !first.window || menu->owner != first.window)
        return false;
    HWND at = WindowAt(x, y, under);
    if (!at || TopLevelOf(at) != first.window) return false;
    if (cx.desktop.now() - first.time > kDoubleClickMs ||
        std::abs(x - first.x) > kDoubleClickSlop || std::abs(y - first.y) > kDoubleClickSlop)
        return false;
    menuPress_ = {};
    Window& w = cx.get(first.window);
    NonClientPart part = NonClientHit(first.window, x, y);
    if (!w.iconic && part != NonClientPart::SysMenu) return false;
    // Outside the menu's rows: the menu closes without a choice.
    PostInput(cx.captureWindow, WM_LBUTTONDOWN, 0, At(x - menu->rect.left, y - menu->rect.top));
    if (w.iconic)
        PostInput(first.window, WM_LBUTTONDBLCLK, 0, At(x - w.rect.left, y - w.rect.top));
    else
        PostMessage(first.window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

void Input::startDrag(HWND top, int x, int y) {
    const Window& w = ctx().get(top);
    drag_ = Drag{top, x - w.rect.left, y - w.rect.top};
}

}  // namespace platform
