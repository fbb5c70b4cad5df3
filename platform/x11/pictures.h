// Pictures of palette indices onto X drawables, for every X target: the
// sprite layer, our own windows and the playground's window.
//
// The layer draws in sixteen colours (and gfx::kNoColor for "nothing
// here"); the server wants pixels of its visual.  A PictureWriter knows the
// X pixel of each palette colour, allocated once in the default colormap
// (exact on a TrueColor visual, a cell on a PseudoColor one), and writes an
// area of a surface into a drawable with one XPutImage: 32-bit pixels
// directly, any other through Xlib.  One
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

class PictureWriter {
public:
    explicit PictureWriter(const Connection& conn);
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    unsigned long pixel(std::uint8_t index) const { return pixel_[index & 15]; }
    // Whether each of the sixteen colours got its own pixel; a full
    // PseudoColor colormap leaves some black.
    bool allColours() const { return allocated_.size() == pixel_.size(); }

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
    std::vector<unsigned long> allocated_;  // given back to the colormap at the end
    struct ImageFree {
        void operator()(XImage* img) const;
    };
    std::unique_ptr<XImage, ImageFree> image_;
    std::vector<std::uint32_t> buffer_;  // the image's pixels, 32-bit aligned
    std::vector<std::uint8_t> row_;      // a row of the surface being written, as values
};

}  // namespace platform::x11
