// Default window handling, and the desktop window's own procedure.
#include <algorithm>

#include "platform/core/canvas.h"
#include "platform/core/internal.h"
#include "platform/gfx/text.h"

namespace platform {

// Handles the messages that a window's own procedure leaves over, and paints the desktop behind
// the windows. DefWindowProc looks the window up, then draws, closes, or opens a menu; system
// commands go through SysCommand, which turns them into ShowWindow, TrackMove or a WM_CLOSE
// message. DesktopProc erases with the desktop's colour and then draws the icon titles over it.
// IconTitleBox is the one source of a title's place, so the area reported by IconArea and the
// pixels drawn by DrawIconTitle agree.
static constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;

// The desktop's background: its colour, and the titles of the icons lying on
// it (an icon's title belongs to the desktop, not to the icon's window).
void PaintDesktopBackground(HDC hdc, const gfx::Region&) {
    Context& c = ctx();
    auto cv = CanvasOf(hdc);
    if (!cv) return;
    std::uint8_t fill = c.desktop.desktopFill();
    cv->surface->fill(cv->clip.bounds(), static_cast<gfx::Color>(fill), cv->clip);
    if (fill == gfx::kNoColor)
        return;  // over a real desktop each icon's own window shows its title
    for (HWND t : c.topLevel) {
        Window& w = c.get(t);
        if (w.iconic && w.visible) DrawIconTitle(w, *cv->surface, cv->dx, cv->dy, cv->clip);
    }
}

// Screen coordinates, centred under the icon. An icon from 100 to 132 with a title 40 pixels wide
// gives cx 116 and a box from 94 to 139: two pixels before the text and three after it.
gfx::Rect IconTitleBox(const Window& w) {
    int width = gfx::systemFont().textWidth(w.title);
    int cx = (w.rect.left + w.rect.right) / 2;
    return {cx - width / 2 - 2, w.rect.bottom + 2, cx + width / 2 + 3, w.rect.bottom + 18};
}

// The smallest rectangle holding both icon and title; a title wider than the icon extends it on
// both sides.
gfx::Rect IconArea(const Window& w) {
    if (w.title.empty()) return w.rect;
    gfx::Rect t = IconTitleBox(w);
    return {std::min(w.rect.left, t.left), w.rect.top, std::max(w.rect.right, t.right),
            std::max(w.rect.bottom, t.bottom)};
}

// The box is in screen coordinates; dx and dy shift it to the surface's own.
void DrawIconTitle(const Window& w, gfx::Surface& s, int dx, int dy, const gfx::Region& clip) {
    if (w.title.empty()) return;
    gfx::Rect box = IconTitleBox(w);
    gfx::Region c = clip;
    s.fill(box.offset(dx, dy), gfx::DarkBlue, c);
    gfx::drawText(s, gfx::systemFont(), box.left + 2 + dx, box.top + dy, w.title, gfx::White, c);
}

LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            PaintDesktopBackground(static_cast<HDC>(wParam), {});
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    (void)lParam;
    return 0;
}

static LRESULT SysCommand(HWND hwnd, WPARAM command) {
    // The low four bits are masked off before comparing, so 0xF012 counts as SC_MOVE (0xF010).
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            break;
        case SC_MOVE:
            TrackMove(hwnd);
            break;
        default:
            break;  // sizing from the keyboard is not offered
    }
    return 0;
}

static LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    // An icon gets no class background, yet 1 reports the erasing as done. A class without a brush
    // gets 0 instead.
    if (!w || w->iconic) return 1;
    auto cls = c.classes.find(w->classKey);
    if (cls == c.classes.end() || !cls->second.background) return 0;
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(hdc, &r, cls->second.background);
    return 1;
}

}  // namespace platform

using namespace platform;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return 0;
    switch (message) {
        case WM_NCPAINT:
            PaintNonClient(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return EraseBackground(hwnd, static_cast<HDC>(wParam));
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_QUERYOPEN:
            return 1;
        case WM_SYSCOMMAND:
            return SysCommand(hwnd, wParam);
        case WM_LBUTTONDBLCLK:
            // Sent as a message, not done directly, so the window's own procedure can act on the
            // restore first.
            if (w->iconic) SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // A click on an icon opens its system menu, as on the old desktop.
            if (w->iconic) TrackSystemMenu(hwnd, w->rect.left, w->rect.top);
            return 0;
        case WM_NCLBUTTONDOWN:
            // The casts keep the sign: a low word of 0xFFFB is x = -5, not 65531.
            return NonClientButtonDown(hwnd, static_cast<std::int16_t>(LOWORD(lParam)),
                                       static_cast<std::int16_t>(HIWORD(lParam)));
    }
    return 0;
}
