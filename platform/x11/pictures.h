// Pictures of palette indices onto X drawables.
//
// The layer draws in sixteen colours (and index 16 and above for "nothing
// here"); the server wants pixels of its visual.  A PictureWriter knows the
// X pixel of each palette colour, allocated once in the default colormap,
// and writes an area of a surface into a pixmap with one XPutImage.  What
// the shape of a window needs, the opaque pixels as rectangles, comes from
// OpaqueRuns.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

constexpr std::uint8_t kClearIndex = 16;  // palette index of "no pixel of ours here"

class PictureWriter {
public:
    explicit PictureWriter(const Connection& conn);

    unsigned long pixel(std::uint8_t index) const { return pixel_[index & 15]; }

    // Writes the surface's area into the drawable at (x, y); indices that
    // are not colours are written as `clear`.
    void put(Drawable to, GC gc, const gfx::Surface& s, const gfx::Rect& area, int x, int y,
             std::uint8_t clear = gfx::Black);

private:
    const Connection& conn_;
    std::array<unsigned long, 16> pixel_{};
    std::vector<std::uint32_t> buffer_;  // an XImage's pixels, 32-bit aligned
};

// The opaque pixels (indices below kClearIndex) of an area, as rectangles
// appended to out, shifted by (dx, dy): runs along each row, a run that
// continues the same run of the row above making its rectangle taller.
void OpaqueRuns(const gfx::Surface& s, const gfx::Rect& area, std::vector<XRectangle>& out,
                int dx = 0, int dy = 0);

}  // namespace platform::x11
