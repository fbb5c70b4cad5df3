/*
 * Converts areas of palette-index surfaces to X pixels and sends them to a drawable. The
 * constructor settles one X pixel per palette entry; put clips the area, has fit provide a large
 * enough image, has fill convert into it, then uploads the image's top-left part. fill writes
 * through image_ into buffer_, so fit must have succeeded first. Both are reused, and each put
 * overwrites what the one before left.
 */
#include "platform/x11/pictures.h"

#include <algorithm>
#include <bit>

#include "platform/gfx/pixels32.h"

namespace platform::x11 {

PictureWriter::PictureWriter(const Connection& conn) : conn_(conn) {
    Display* d = conn.display();
    Colormap map = DefaultColormap(d, conn.screen());
    for (int i = 0; i < 16; ++i) {
        const gfx::Rgb& c = gfx::palette()[i];
        XColor x{};
        // Multiplying by 257 spreads 8 bits over X's 16-bit range: 0 stays 0, 128 becomes 32896
        // and 255 becomes 65535.
        x.red = static_cast<unsigned short>(c.r * 257);
        x.green = static_cast<unsigned short>(c.g * 257);
        x.blue = static_cast<unsigned short>(c.b * 257);
        if (XAllocColor(d, map, &x)) {
            pixel_[i] = x.pixel;
            allocated_.push_back(x.pixel);
        } else {
            // The fallback black stays out of allocated_, since the destructor may free only cells
            // that XAllocColor granted.
            pixel_[i] = BlackPixel(d, conn.screen());
        }
    }
}

PictureWriter::~PictureWriter() {
    if (allocated_.empty() || !conn_.alive()) return;
    XFreeColors(conn_.display(), DefaultColormap(conn_.display(), conn_.screen()),
                allocated_.data(), static_cast<int>(allocated_.size()), 0);
}

void PictureWriter::put(Drawable to, GC gc, const gfx::Surface& s, const gfx::Rect& area, int x,
                        int y, std::uint8_t clear, int scale) {
    gfx::Rect r = area.intersect(s.bounds());
    if (r.empty() || !fit(r.width() * scale, r.height() * scale)) return;
    fill(s, r, clear, scale);
    // Clipping on the left or top shifts the target too: with area.left -3, r.left 0 and scale 2,
    // the picture lands 6 pixels right of x.
    XPutImage(conn_.display(), to, gc, image_.get(), 0, 0, x + (r.left - area.left) * scale,
              y + (r.top - area.top) * scale, static_cast<unsigned>(r.width() * scale),
              static_cast<unsigned>(r.height() * scale));
}

// XPutImage sends the part of the image an area needs, so the image only
// ever grows.
bool PictureWriter::fit(int width, int height) {
    if (image_ && image_->width >= width && image_->height >= height) return true;
    // Each side grows on its own: a 200x64 image asked for 100x150 becomes 200x150.
    width = std::max({width, image_ ? image_->width : 0, 64});
    height = std::max({height, image_ ? image_->height : 0, 64});
    Display* d = conn_.display();
    int screen = conn_.screen();
    image_.reset(XCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, 0,
                              nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              32, 0));
    if (!image_) return false;
    // The line length is known only once Xlib has made the image; the + 3 rounds its bytes up to
    // whole 32-bit words. The assign may move the buffer, so data is set after it.
    buffer_.assign((static_cast<std::size_t>(image_->bytes_per_line) * height + 3) / 4, 0);
    image_->data = reinterpret_cast<char*>(buffer_.data());
    return true;
}

// The common 32-bit pixels in the machine's own byte order are written
// directly; anything else goes through Xlib's per-pixel call.
void PictureWriter::fill(const gfx::Surface& s, const gfx::Rect& r, std::uint8_t clear,
                         int scale) {
    XImage& img = *image_;
    auto value = [&](std::uint8_t c) { return pixel(c < gfx::kNoColor ? c : clear); };
    bool direct =
        img.bits_per_pixel == 32 &&
        img.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    if (direct) {
        gfx::Pixel32Table values{};
        for (std::size_t c = 0; c < 16; ++c)
            values[c] = static_cast<std::uint32_t>(value(static_cast<std::uint8_t>(c)));
        // Slot 16 gets the pixel of `clear`, because value() replaces kNoColor.
        values[16] = static_cast<std::uint32_t>(value(gfx::kNoColor));
        gfx::WritePixels32(s, r, scale, values, buffer_.data(),
                           static_cast<std::size_t>(img.bytes_per_line) / 4, row_);
        return;
    }
    const int width = r.width() * scale;
    // Each surface row is read once and written scale times; at scale 3, x 0 to 2 take column 0
    // and 3 to 5 column 1.
    row_.resize(static_cast<std::size_t>(r.width()));
    for (int y = r.top; y < r.bottom; ++y) {
        s.readRow(r.left, y, r.width(), row_.data());
        const int top = (y - r.top) * scale;
        for (int k = 0; k < scale; ++k)
            for (int x = 0; x < width; ++x)
                XPutPixel(&img, x, top + k, value(row_[static_cast<std::size_t>(x / scale)]));
    }
}

void PictureWriter::ImageFree::operator()(XImage* img) const {
    img->data = nullptr;  // the writer's buffer, not Xlib's to free
    XDestroyImage(img);
}

}  // namespace platform::x11
