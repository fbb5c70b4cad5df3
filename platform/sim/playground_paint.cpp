/*
 * Moves client coordinates onto the surface behind a device context and draws there within its
 * clip. Lines and discs are built from fill, rings from pixel, and right-aligned text from text.
 * When the DC gave no canvas, the drawing calls do nothing; toSurface, sx and sy read the canvas
 * unchecked, so callers test it first.
 */
#include "platform/sim/playground_paint.h"

#include <cstdlib>

namespace platform::sim {

gfx::Rect ClientPainter::toSurface(const gfx::Rect& r) const {
    return r.offset(cv_->ox + cv_->dx, cv_->oy + cv_->dy);
}

void ClientPainter::fill(const gfx::Rect& r, gfx::Color c) {
    if (cv_) cv_->surface->fill(toSurface(r), c, cv_->clip);
}

void ClientPainter::frame(const gfx::Rect& r, gfx::Color c) {
    if (cv_) cv_->surface->frame(toSurface(r), c, cv_->clip);
}

void ClientPainter::pixel(int x, int y, gfx::Color c) {
    if (!cv_) return;
    int px = sx(x), py = sy(y);
    if (cv_->clip.contains(px, py) && cv_->surface->bounds().contains(px, py))
        cv_->surface->set(px, py, c);
}

void ClientPainter::line(int x0, int y0, int x1, int y1, int thickness, gfx::Color c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    // The pen's reach around each point: thickness 3 gives -1 to 1, and thickness 4 gives -1 to 2,
    // the extra pixel falling right and below.
    int lo = -(thickness - 1) / 2, hi = thickness / 2;
    for (;;) {
        fill({x0 + lo, y0 + lo, x0 + hi + 1, y0 + hi + 1}, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the error from before this step, so one pass can move in x and y
        // together, as a diagonal needs.
        int twice = 2 * error;
        if (twice >= dy) error += dy, x0 += stepX;
        if (twice <= dx) error += dx, y0 += stepY;
    }
}

void ClientPainter::disc(int cx, int cy, int radius, gfx::Color c) {
    for (int y = -radius; y <= radius; ++y) {
        // Finds the widest half row inside the circle: radius 5 at y 3 gives 4, since 16 + 9 = 25,
        // so the row is 9 pixels wide.
        int half = 0;
        while ((half + 1) * (half + 1) + y * y <= radius * radius) ++half;
        fill({cx - half, cy + y, cx + half + 1, cy + y + 1}, c);
    }
}

void ClientPainter::ring(int cx, int cy, int radius, gfx::Color c) {
    // Midpoint circle: one pixel per step in each octant.
    int x = radius, y = 0, error = 1 - radius;
    while (x >= y) {
        const int pts[8][2] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                               {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (const auto& p : pts) pixel(cx + p[0], cy + p[1], c);
        ++y;
        // A negative error means the midpoint is still inside the circle, so x stays; otherwise x
        // steps in by one.
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

void ClientPainter::text(int x, int top, std::string_view s, gfx::Color c) {
    if (cv_) gfx::drawText(*cv_->surface, gfx::systemFont(), sx(x), sy(top), s, c, cv_->clip);
}

void ClientPainter::textRight(int right, int top, std::string_view s, gfx::Color c) {
    text(right - gfx::systemFont().textWidth(s), top, s, c);
}

}  // namespace platform::sim
