// The 3.1 controls: push buttons, check boxes and the arrow pair of a short
// vertical scroll bar.  Each control draws only inside its own rectangle, so a
// label that is too long is cut off at the edge instead of spilling over its
// neighbours, as in 3.1.
#include "platform/gfx/look.h"

#include <algorithm>

#include "platform/gfx/look_parts.h"
#include "platform/gfx/text.h"

namespace gfx {

namespace {

constexpr int kCheckSize = 13;
constexpr int kCheckGap = 4;  // between the box and its label

Rect inset(const Rect& r, int d) {
    return {r.left + d, r.top + d, r.right - d, r.bottom - d};
}

Region clipTo(const Region& clip, const Rect& r) {
    Region c = clip;
    c.intersect(r);
    return c;
}

void dot(Surface& s, int x, int y, Color c, const Region& clip) {
    s.fill({x, y, x + 1, y + 1}, c, clip);
}

// The pixels a label's glyphs and mnemonic underline can cover, so that a focus
// rectangle hugs the text the way 3.1 draws it.
Rect labelInk(const Font& font, int x, int top, std::string_view label) {
    int mnemonic = -1;
    const std::string shown = stripMnemonic(label, &mnemonic);
    Rect ink{x, top + font.ascent(), x + font.textWidth(shown), top + font.ascent()};
    for (char ch : shown) {
        const Glyph& g = font.glyph(static_cast<unsigned char>(ch));
        if (g.width == 0) continue;
        ink.top = std::min(ink.top, top + g.top);
        ink.bottom = std::max(ink.bottom, top + g.top + g.height);
    }
    if (mnemonic >= 0) ink.bottom = std::max(ink.bottom, top + font.ascent() + 2);
    if (ink.bottom <= ink.top) ink = {x, top, ink.right, top + font.lineHeight()};
    return ink;
}

// The 3.1 scroll arrow: a triangle head on a short stem, shrunk to a bare
// triangle when the button is too small for the whole shape.
void drawScrollArrow(Surface& s, const Rect& face, bool up, const Region& clip) {
    int head = 4, stem = 3;
    if (face.height() < head + stem) stem = 0;
    head = std::min({head, face.height(), (face.width() + 1) / 2});
    if (head <= 0) return;
    const int cx = face.left + (face.width() - 1) / 2;
    const int top = face.top + (face.height() - head - stem) / 2;
    const int headTop = up ? top : top + stem;
    drawTriangle(s, cx, headTop, head, up, Black, clip);
    const int stemTop = up ? top + head : top;
    if (stem > 0) s.fill({cx - 1, stemTop, cx + 2, stemTop + stem}, Black, clip);
}

void drawArrowButton(Surface& s, const Rect& b, bool up, bool pressed, const Region& clip) {
    if (b.empty()) return;
    if (pressed) {
        drawPushed(s, b, clip);
        drawScrollArrow(s, {b.left + 2, b.top + 2, b.right - 1, b.bottom - 1}, up, clip);
    } else {
        drawRaised(s, b, 1, 2, clip);
        drawScrollArrow(s, {b.left + 1, b.top + 1, b.right - 2, b.bottom - 2}, up, clip);
    }
}

}  // namespace

void drawFocusRect(Surface& s, const Rect& r, const Region& clip) {
    if (r.empty()) return;
    // Dots on a checkerboard fixed to the surface, as a 50% pattern brush lays them.
    auto plot = [&](int x, int y) {
        if ((x + y) % 2 == 0) dot(s, x, y, Black, clip);
    };
    for (int x = r.left; x < r.right; ++x) {
        plot(x, r.top);
        plot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        plot(r.left, y);
        plot(r.right - 1, y);
    }
}

void drawButton(Surface& s, const Rect& r, std::string_view text, const ButtonLook& look,
                const Region& clip) {
    const Region c = clipTo(clip, r);
    // Black outline with the corner pixels left out: the 3.1 rounded button.
    s.hline(r.left + 1, r.right - 1, r.top, Black, c);
    s.hline(r.left + 1, r.right - 1, r.bottom - 1, Black, c);
    s.vline(r.left, r.top + 1, r.bottom - 1, Black, c);
    s.vline(r.right - 1, r.top + 1, r.bottom - 1, Black, c);
    Rect inner = inset(r, 1);
    if (look.isDefault) {
        s.frame(inner, Black, c);
        inner = inset(inner, 1);
    }
    Rect face = inset(inner, 2);
    if (look.pressed) {
        drawPushed(s, inner, c);
        face = {inner.left + 1, inner.top + 1, inner.right, inner.bottom};
    } else {
        drawRaised(s, inner, 2, 2, c);
    }
    const Font& font = systemFont();
    const int shift = look.pressed ? 1 : 0;
    const int x = inner.left + (inner.width() - font.textWidth(stripMnemonic(text))) / 2 + shift;
    const int top = inner.top + (inner.height() - font.lineHeight()) / 2 + shift;
    const Region faceClip = clipTo(c, face);
    drawTextMnemonic(s, font, x, top, text, look.enabled ? Black : DarkGray, faceClip);
    if (look.focused) drawFocusRect(s, inset(labelInk(font, x, top, text), -2), faceClip);
}

void drawCheckBox(Surface& s, const Rect& r, std::string_view text, bool checked, bool focused,
                  const Region& clip) {
    const Region c = clipTo(clip, r);
    const int boxTop = r.top + (r.height() - kCheckSize) / 2;
    const Rect box{r.left, boxTop, r.left + kCheckSize, boxTop + kCheckSize};
    s.fill(inset(box, 1), White, c);
    s.frame(box, Black, c);
    if (checked)  // an X from corner to corner of the white square
        for (int i = 0; i < kCheckSize - 2; ++i) {
            dot(s, box.left + 1 + i, box.top + 1 + i, Black, c);
            dot(s, box.right - 2 - i, box.top + 1 + i, Black, c);
        }
    const Font& font = systemFont();
    const int x = box.right + kCheckGap;
    const int top = r.top + (r.height() - font.lineHeight()) / 2;
    drawTextMnemonic(s, font, x, top, text, Black, c);
    if (focused) drawFocusRect(s, inset(labelInk(font, x, top, text), -2), c);
}

void drawScrollArrows(Surface& s, const Rect& r, int pressed, const Region& clip) {
    const Region c = clipTo(clip, r);
    s.frame(r, Black, c);
    const int mid = r.top + r.height() / 2;
    s.hline(r.left, r.right, mid, Black, c);
    drawArrowButton(s, {r.left + 1, r.top + 1, r.right - 1, mid}, true, pressed == 0, c);
    drawArrowButton(s, {r.left + 1, mid + 1, r.right - 1, r.bottom - 1}, false, pressed == 1, c);
}

}  // namespace gfx
