/*
 * Resizes pictures by choosing among the palette indices already there. Source and result are
 * reached through at() and set(), so the way a surface stores its pixels does not matter here.
 */
#include "platform/gfx/pixel_scale.h"

#include <algorithm>
#include <array>

namespace gfx {

Surface scalePixelArt(const Surface& s, int width, int height) {
    Surface out(width, height, static_cast<Color>(kNoColor));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A share is a half-open range, and x0 + 1 keeps it from being empty when enlarging: 3
            // pixels shrunk to 2 give [0, 1) and [1, 3).
            int x0 = x * s.width() / width, x1 = std::max(x0 + 1, (x + 1) * s.width() / width);
            int y0 = y * s.height() / height, y1 = std::max(y0 + 1, (y + 1) * s.height() / height);
            std::array<int, kNoColor> count{};
            int coloured = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    if (std::uint8_t c = s.at(sx, sy); c < kNoColor) {
                        ++count[c];
                        ++coloured;
                    }
            // A 2 x 2 share with one coloured pixel stays kNoColor, since 3 < 4.
            if (coloured * 3 < (x1 - x0) * (y1 - y0)) continue;
            // max_element returns the first maximum, so a tie goes to the lower index.
            auto most = std::max_element(count.begin(), count.end()) - count.begin();
            out.set(x, y, static_cast<std::uint8_t>(most));
        }
    return out;
}

Surface iconPicture(const Icon& icon) {
    Surface out(icon.width, icon.height, static_cast<Color>(kNoColor));
    out.drawIcon(icon, 0, 0, Region(out.bounds()));
    return out;
}

Surface enlarge(const Surface& s, int n) {
    if (n <= 1) return s;
    Surface big(s.width() * n, s.height() * n);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) big.set(x, y, s.at(x / n, y / n));
    return big;
}

}  // namespace gfx
