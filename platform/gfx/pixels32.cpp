/*
 * Turns palette indices into 32-bit pixels by table lookup: readRow fetches one row of the area as
 * plain values, and each value selects an entry of the 17-entry table.
 */
#include "platform/gfx/pixels32.h"

#include <algorithm>

namespace gfx {

const Pixel32Table& ArgbTable() {
    static const Pixel32Table table = [] {
        Pixel32Table t{};
        for (int i = 0; i < 16; ++i) {
            const Rgb& c = palette()[static_cast<std::size_t>(i)];
            // At full alpha the premultiplied channels equal the plain ones, so {128, 0, 0}
            // becomes 0xFF800000.
            t[static_cast<std::size_t>(i)] = 0xFF000000u | (std::uint32_t{c.r} << 16) |
                                             (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
        }
        t[16] = 0;
        return t;
    }();
    return table;
}

// Enlarged, a row is written once and copied for the block's other rows.
void WritePixels32(const Surface& s, const Rect& area, int scale, const Pixel32Table& values,
                   std::uint32_t* dst, std::size_t stride, std::vector<std::uint8_t>& row) {
    if (area.empty() || scale < 1) return;
    const int w = area.width();
    row.resize(static_cast<std::size_t>(w));
    // Folding everything above 15 into entry 16 keeps any byte within the table.
    auto value = [&](std::uint8_t c) { return values[c < 16 ? c : 16]; };
    for (int y = area.top; y < area.bottom; ++y) {
        s.readRow(area.left, y, w, row.data());
        // stride counts pixels, not bytes: at scale 2 the area's row 3 starts at dst + 6 * stride.
        std::uint32_t* out = dst + static_cast<std::size_t>((y - area.top) * scale) * stride;
        if (scale == 1) {
            for (int x = 0; x < w; ++x) out[x] = value(row[static_cast<std::size_t>(x)]);
            continue;
        }
        for (int x = 0; x < w; ++x)
            std::fill_n(out + x * scale, scale, value(row[static_cast<std::size_t>(x)]));
        for (int k = 1; k < scale; ++k)
            std::copy_n(out, w * scale, out + static_cast<std::size_t>(k) * stride);
    }
}

}  // namespace gfx
