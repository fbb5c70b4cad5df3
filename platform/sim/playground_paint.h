// Drawing in a window's client coordinates through a device context, for
// the playground's small programs: fills, lines, dots and text, all kept to
// the part of the window the DC may touch.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/canvas.h"
#include "platform/gfx/text.h"

namespace platform::sim {

class ClientPainter {
public:
    explicit ClientPainter(HDC hdc) : cv_(CanvasOf(hdc)) {}
    explicit operator bool() const { return cv_.has_value(); }

    void fill(const gfx::Rect& r, gfx::Color c);
    void frame(const gfx::Rect& r, gfx::Color c);
    void pixel(int x, int y, gfx::Color c);
    // A line of the given thickness, as a square pen drawn along it.
    void line(int x0, int y0, int x1, int y1, int thickness, gfx::Color c);
    // A filled circle, and a ring one pixel wide.
    void disc(int cx, int cy, int radius, gfx::Color c);
    void ring(int cx, int cy, int radius, gfx::Color c);
    void text(int x, int top, std::string_view s, gfx::Color c);
    void textRight(int right, int top, std::string_view s, gfx::Color c);

private:
    gfx::Rect toSurface(const gfx::Rect& r) const;
    int sx(int x) const { return x + cv_->ox + cv_->dx; }
    int sy(int y) const { return y + cv_->oy + cv_->dy; }

    std::optional<Canvas> cv_;
};

}  // namespace platform::sim
