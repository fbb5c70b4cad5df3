// Pictures of palette indices onto X drawables.
//
// The layer draws in sixteen colours (and index 16 and above for "nothing
// here"); the server wants pixels of its visual.  A PictureWriter knows the
// X pixel of each palette colour, allocated once in the default colormap,
// and writes an area of a surface into a drawable with one XPutImage.  One
// image, grown to the largest area so far, serves every call, so sending a
// sprite's pixels allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

// A rectangle as the shape requests take it.
inline XRectangle ToX(const gfx::Rect& r) {
    return {static_cast<short>(r.left), static_cast<short>(r.top),
            static_cast<unsigned short>(r.width()), static_cast<unsigned short>(r.height())};
}

class PictureWriter {
public:
    explicit PictureWriter(const Connection& conn);
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    unsigned long pixel(std::uint8_t index) const { return pixel_[index & 15]; }

    // Writes the surface's area into the drawable with its corner at (x, y)
    // of the drawable, each pixel as a scale x scale block; indices that are
    // not colours are written as `clear` (outside a shape, but never
    // garbage).
    void put(Drawable to, GC gc, const gfx::Surface& s, const gfx::Rect& area, int x, int y,
             std::uint8_t clear = gfx::Black, int scale = 1);

private:
    bool fit(int width, int height);
    void fill(const gfx::Surface& s, const gfx::Rect& r, std::uint8_t clear, int scale);

    const Connection& conn_;
    std::array<unsigned long, 16> pixel_{};
    struct ImageFree {
        void operator()(XImage* img) const;
    };
    std::unique_ptr<XImage, ImageFree> image_;
    std::vector<std::uint32_t> buffer_;  // the image's pixels, 32-bit aligned
    std::vector<std::uint8_t> row_;      // a row of the surface being written, as values
};

}  // namespace platform::x11
