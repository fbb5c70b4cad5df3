// See look_parts.h.
#include "platform/gfx/look_parts.h"

namespace gfx {

void drawRaised(Surface& s, const Rect& r, int highlight, int shadow, const Region& clip) {
    s.fill(r, LightGray, clip);
    // Each further white line ends one pixel sooner, leaving the corner diagonal to the shadow
    // loop's matching step.
    for (int i = 0; i < highlight; ++i) {
        s.hline(r.left, r.right - i, r.top + i, White, clip);
        s.vline(r.left + i, r.top, r.bottom - i, White, clip);
    }
    // Starting at i + 1 keeps the shadow off the white corner pixels at (right - 1, top) and
    // (left, bottom - 1).
    for (int i = 0; i < shadow; ++i) {
        s.hline(r.left + i + 1, r.right, r.bottom - 1 - i, DarkGray, clip);
        s.vline(r.right - 1 - i, r.top + i + 1, r.bottom, DarkGray, clip);
    }
}

void drawPushed(Surface& s, const Rect& r, const Region& clip) {
    s.fill(r, LightGray, clip);
    s.hline(r.left, r.right, r.top, DarkGray, clip);
    s.vline(r.left, r.top, r.bottom, DarkGray, clip);
}

void drawTriangle(Surface& s, int cx, int top, int rows, bool up, Color c, const Region& clip) {
    for (int i = 0; i < rows; ++i) {
        // With rows = 4 the widths run 1, 3, 5, 7 when up, and 7, 5, 3, 1 when down.
        const int half = up ? i : rows - 1 - i;
        s.hline(cx - half, cx + half + 1, top + i, c, clip);
    }
}

}  // namespace gfx
