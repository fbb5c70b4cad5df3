#include "platform/gfx/surface.h"

#include <algorithm>
#include <climits>

namespace gfx {

const std::array<Rgb, 16>& palette() {
    static const std::array<Rgb, 16> p{{{0, 0, 0},
                                        {128, 0, 0},
                                        {0, 128, 0},
                                        {128, 128, 0},
                                        {0, 0, 128},
                                        {128, 0, 128},
                                        {0, 128, 128},
                                        {192, 192, 192},
                                        {128, 128, 128},
                                        {255, 0, 0},
                                        {0, 255, 0},
                                        {255, 255, 0},
                                        {0, 0, 255},
                                        {255, 0, 255},
                                        {0, 255, 255},
                                        {255, 255, 255}}};
    return p;
}

Color nearestColor(std::uint32_t colorref) {
    int r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
    int best = 0;
    long bestDist = LONG_MAX;
    for (int i = 0; i < 16; ++i) {
        const Rgb& p = palette()[i];
        long d = (r - p.r) * (r - p.r) + (g - p.g) * (g - p.g) + (b - p.b) * (b - p.b);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return static_cast<Color>(best);
}

Surface::Surface(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Surface::fill(const Rect& r, Color c, const Region& clip) {
    Rect target = r.intersect(bounds());
    for (const Rect& cr : clip.rects()) {
        Rect a = target.intersect(cr);
        for (int y = a.top; y < a.bottom; ++y)
            std::fill_n(pixels_.begin() + static_cast<long>(y) * width_ + a.left, a.width(), c);
    }
}

void Surface::drawIcon(const Icon& icon, int x, int y, const Region& clip) {
    Rect target = Rect{x, y, x + icon.width, y + icon.height}.intersect(bounds());
    if (target.empty()) return;
    for (const Rect& cr : clip.rects()) {
        Rect a = target.intersect(cr);
        if (a.empty()) continue;
        for (int py = a.top; py < a.bottom; ++py) {
            std::uint8_t* row = pixels_.data() + static_cast<size_t>(py) * width_;
            size_t from = static_cast<size_t>(py - y) * icon.width - x;  // icon index of px = from + px
            for (int px = a.left; px < a.right; ++px)
                if (icon.opaque[from + px]) row[px] = icon.pixels[from + px];
        }
    }
}

void Surface::hline(int x0, int x1, int y, Color c, const Region& clip) {
    fill({x0, y, x1, y + 1}, c, clip);
}

void Surface::vline(int x, int y0, int y1, Color c, const Region& clip) {
    fill({x, y0, x + 1, y1}, c, clip);
}

void Surface::frame(const Rect& r, Color c, const Region& clip) {
    if (r.empty()) return;
    hline(r.left, r.right, r.top, c, clip);
    hline(r.left, r.right, r.bottom - 1, c, clip);
    vline(r.left, r.top, r.bottom, c, clip);
    vline(r.right - 1, r.top, r.bottom, c, clip);
}

void Surface::copyFrom(const Surface& src, const Rect& srcRect, int dx, int dy,
                       const Region& clip) {
    Rect s = srcRect.intersect(src.bounds());
    Rect target = s.offset(dx - srcRect.left, dy - srcRect.top).intersect(bounds());
    int ox = srcRect.left - dx, oy = srcRect.top - dy;
    for (const Rect& cr : clip.rects()) {
        Rect a = target.intersect(cr);
        for (int py = a.top; py < a.bottom; ++py)
            for (int px = a.left; px < a.right; ++px) set(px, py, src.at(px + ox, py + oy));
    }
}

}  // namespace gfx
