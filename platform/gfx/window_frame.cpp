// The non-client part of 3.1 windows: borders, the caption bar and its boxes.
//
// A sizing border is a black line, two rows of the (light grey) border colour
// and another black line, with black notches across the band where the corner
// sizing zones end.  A modal dialog border, as 3.1 draws it, is a black line and
// three rows of the caption colour (dark blue when active, white when not), with
// no inner line, so an active caption blends into it.  The caption bar is 18
// rows of caption colour above a black line; the system-menu box sits at its
// left and the minimize and maximize boxes at its right, each set off by a black
// line.
#include <algorithm>

#include "platform/gfx/look.h"
#include "platform/gfx/look_parts.h"
#include "platform/gfx/text.h"

namespace gfx {

namespace {

constexpr int kNotch = kThickFrame + kCaptionBox;  // in line with the caption's bottom line
constexpr int kBarHeight = kCaptionHeight - 1;

Rect inset(const Rect& r, int d) {
    return {r.left + d, r.top + d, r.right - d, r.bottom - d};
}

int borderWidth(const FrameLook& look) {
    if (look.thick) return kThickFrame;
    if (look.dialogFrame) return kDialogFrame;
    return look.border || look.caption ? 1 : 0;
}

// Fills the ring between outer and inner.
void fillRing(Surface& s, const Rect& outer, const Rect& inner, Color c, const Region& clip) {
    s.fill({outer.left, outer.top, outer.right, inner.top}, c, clip);
    s.fill({outer.left, inner.bottom, outer.right, outer.bottom}, c, clip);
    s.fill({outer.left, inner.top, inner.left, inner.bottom}, c, clip);
    s.fill({inner.right, inner.top, outer.right, inner.bottom}, c, clip);
}

void drawSizingBorder(Surface& s, const Rect& w, const Region& clip) {
    s.frame(w, Black, clip);
    fillRing(s, inset(w, 1), inset(w, kThickFrame - 1), LightGray, clip);
    s.frame(inset(w, kThickFrame - 1), Black, clip);
    const int band = kThickFrame - 2;
    for (int x : {w.left + kNotch, w.right - 1 - kNotch}) {
        s.vline(x, w.top + 1, w.top + 1 + band, Black, clip);
        s.vline(x, w.bottom - 1 - band, w.bottom - 1, Black, clip);
    }
    for (int y : {w.top + kNotch, w.bottom - 1 - kNotch}) {
        s.hline(w.left + 1, w.left + 1 + band, y, Black, clip);
        s.hline(w.right - 1 - band, w.right - 1, y, Black, clip);
    }
}

void drawDialogBorder(Surface& s, const Rect& w, bool active, const Region& clip) {
    s.frame(w, Black, clip);
    fillRing(s, inset(w, 1), inset(w, kDialogFrame), active ? DarkBlue : White, clip);
}

// The system-menu box: grey, with a white bar casting a shadow, like a space bar.
void drawSysMenuBox(Surface& s, const Rect& b, const Region& clip) {
    s.fill(b, LightGray, clip);
    const Rect bar{b.left + 2, b.top + 7, b.right - 3, b.top + 11};
    s.hline(bar.left + 1, bar.right + 1, bar.bottom, DarkGray, clip);
    s.vline(bar.right, bar.top + 1, bar.bottom + 1, DarkGray, clip);
    s.fill(bar, White, clip);
    s.frame(bar, Black, clip);
}

void drawArrowBox(Surface& s, const Rect& b, bool up, const Region& clip) {
    drawRaised(s, b, 1, 2, clip);
    const int rows = 4;
    const int cx = b.left + 1 + (b.width() - 3 - 1) / 2;
    const int top = b.top + 1 + (b.height() - 3 - rows) / 2;
    drawTriangle(s, cx, top, rows, up, Black, clip);
}

void drawTitle(Surface& s, const Rect& area, const FrameLook& look, const Region& clip) {
    Region c = clip;
    c.intersect(area);
    const Font& font = systemFont();
    const int width = font.textWidth(look.title);
    // Centred when it fits; a title too long for the bar shows its beginning.
    const int x = width <= area.width() ? area.left + (area.width() - width) / 2 : area.left + 2;
    const int top = area.top + (area.height() - font.lineHeight()) / 2;
    drawText(s, font, x, top, look.title, look.active ? White : Black, c);
}

void drawCaption(Surface& s, const Rect& w, int border, const FrameLook& look, const Region& clip) {
    const Rect bar{w.left + border, w.top + border, w.right - border, w.top + border + kBarHeight};
    s.fill(bar, look.active ? DarkBlue : White, clip);
    s.hline(bar.left, bar.right, bar.bottom, Black, clip);
    Rect title = bar;
    if (look.sysMenuBox) {
        drawSysMenuBox(s, {bar.left, bar.top, bar.left + kCaptionBox, bar.bottom}, clip);
        s.vline(bar.left + kCaptionBox, bar.top, bar.bottom, Black, clip);
        title.left = bar.left + kCaptionBox + 1;
    }
    int right = bar.right;
    for (bool up : {true, false}) {  // maximize outermost, then minimize
        if (!(up ? look.maxBox : look.minBox)) continue;
        drawArrowBox(s, {right - kCaptionBox, bar.top, right, bar.bottom}, up, clip);
        s.vline(right - kCaptionBox - 1, bar.top, bar.bottom, Black, clip);
        right -= kCaptionBox + 1;
    }
    title.right = right;
    drawTitle(s, title, look, clip);
}

}  // namespace

FrameMetrics frameMetrics(const FrameLook& look) {
    const int b = borderWidth(look);
    return {b, b + (look.caption ? kCaptionHeight : 0), b, b};
}

Rect drawWindowFrame(Surface& s, const Rect& windowRect, const FrameLook& look,
                     const Region& clip) {
    Region c = clip;
    c.intersect(windowRect);
    const int border = borderWidth(look);
    if (look.thick)
        drawSizingBorder(s, windowRect, c);
    else if (look.dialogFrame)
        drawDialogBorder(s, windowRect, look.active, c);
    else if (border > 0)
        s.frame(windowRect, Black, c);
    if (look.caption) {
        Region inside = c;  // a window shorter than its caption shows only the top of it
        inside.intersect(inset(windowRect, border));
        drawCaption(s, windowRect, border, look, inside);
    }
    const FrameMetrics m = frameMetrics(look);
    Rect client{windowRect.left + m.left, windowRect.top + m.top, windowRect.right - m.right,
                windowRect.bottom - m.bottom};
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

}  // namespace gfx
