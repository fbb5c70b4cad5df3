// SCROLLBAR controls, as the dialogs use them: a vertical pair of arrow
// buttons with no thumb, whose range and position nobody reads.  A press on
// the upper half sends WM_VSCROLL(SB_LINEUP) to the parent, on the lower half
// SB_LINEDOWN, and the release SB_ENDSCROLL; the high word of lParam is the
// scroll bar.  Holding the button down does not repeat.  Horizontal bars are
// not offered: every scroll bar here is drawn and driven as a vertical one.
#include "platform/core/controls.h"
#include "platform/core/internal.h"
#include "platform/gfx/look.h"

namespace platform {

namespace {

struct ScrollState : WindowExtra {
    int pressed = -1;  // the arrow held down: 0 the upper, 1 the lower, -1 none
};

ScrollState* StateOf(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    return w ? dynamic_cast<ScrollState*>(w->extra.get()) : nullptr;
}

void Notify(HWND hwnd, WPARAM code) {
    SendMessage(ctx().get(hwnd).parent, WM_VSCROLL, code, MAKELONG(0, hwnd));
}

void Press(HWND hwnd, LPARAM lParam) {
    ScrollState* st = StateOf(hwnd);
    if (!st || st->pressed >= 0) return;
    RECT r;
    GetClientRect(hwnd, &r);
    bool up = static_cast<std::int16_t>(HIWORD(lParam)) < r.bottom / 2;
    st->pressed = up ? 0 : 1;
    CaptureMouse(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, up ? SB_LINEUP : SB_LINEDOWN);
}

void Release(HWND hwnd) {
    ScrollState* st = StateOf(hwnd);
    if (!st || st->pressed < 0) return;
    st->pressed = -1;
    ReleaseMouse(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, SB_ENDSCROLL);
}

}  // namespace

LRESULT ScrollBarControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            ctx().get(hwnd).extra = std::make_unique<ScrollState>();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws the whole control
        case WM_PAINT:
            PaintControl(hwnd, [&](const Canvas& cv, const gfx::Rect& r) {
                ScrollState* st = StateOf(hwnd);
                gfx::drawScrollArrows(*cv.surface, cv.map(r), st ? st->pressed : -1, cv.clip);
            });
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            Press(hwnd, lParam);
            return 0;
        case WM_LBUTTONUP:
            Release(hwnd);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform
