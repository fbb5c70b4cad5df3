#include "platform/x11/pictures.h"

#include <bit>

namespace platform::x11 {

PictureWriter::PictureWriter(const Connection& conn) : conn_(conn) {
    Display* d = conn.display();
    Colormap map = DefaultColormap(d, conn.screen());
    for (int i = 0; i < 16; ++i) {
        const gfx::Rgb& c = gfx::palette()[i];
        XColor x{};
        x.red = static_cast<unsigned short>(c.r * 257);
        x.green = static_cast<unsigned short>(c.g * 257);
        x.blue = static_cast<unsigned short>(c.b * 257);
        pixel_[i] = XAllocColor(d, map, &x) ? x.pixel : BlackPixel(d, conn.screen());
    }
}

// The common 32-bit pixels in the machine's own byte order are written
// directly; anything else goes through Xlib's per-pixel call.
void PictureWriter::put(Drawable to, GC gc, const gfx::Surface& s, const gfx::Rect& area, int x,
                        int y, std::uint8_t clear) {
    gfx::Rect r = area.intersect(s.bounds());
    if (r.empty()) return;
    Display* d = conn_.display();
    int screen = conn_.screen();
    XImage* img = XCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, 0,
                               nullptr, r.width(), r.height(), 32, 0);
    if (!img) return;
    buffer_.resize((static_cast<std::size_t>(img->bytes_per_line) * r.height() + 3) / 4);
    img->data = reinterpret_cast<char*>(buffer_.data());
    bool direct =
        img->bits_per_pixel == 32 &&
        img->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    for (int sy = r.top; sy < r.bottom; ++sy) {
        std::uint32_t* row = buffer_.data() + (sy - r.top) * (img->bytes_per_line / 4);
        for (int sx = r.left; sx < r.right; ++sx) {
            std::uint8_t c = s.at(sx, sy);
            unsigned long p = pixel(c < kClearIndex ? c : clear);
            if (direct)
                row[sx - r.left] = static_cast<std::uint32_t>(p);
            else
                XPutPixel(img, sx - r.left, sy - r.top, p);
        }
    }
    XPutImage(d, to, gc, img, 0, 0, x + (r.left - area.left), y + (r.top - area.top), r.width(),
              r.height());
    img->data = nullptr;  // ours, not Xlib's to free
    XDestroyImage(img);
}

void OpaqueRuns(const gfx::Surface& s, const gfx::Rect& area, std::vector<XRectangle>& out, int dx,
                int dy) {
    auto opaque = [&](int x, int y) { return s.at(x, y) < kClearIndex; };
    std::vector<std::size_t> above, current;  // indices into out, left to right
    for (int y = area.top; y < area.bottom; ++y) {
        current.clear();
        std::size_t match = 0;
        for (int x = area.left; x < area.right;) {
            if (!opaque(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < area.right && opaque(x, y)) ++x;
            auto left = static_cast<short>(start + dx);
            auto width = static_cast<unsigned short>(x - start);
            while (match < above.size() && out[above[match]].x < left) ++match;
            if (match < above.size() && out[above[match]].x == left &&
                out[above[match]].width == width) {
                ++out[above[match]].height;
                current.push_back(above[match]);
            } else {
                out.push_back(XRectangle{left, static_cast<short>(y + dy), width, 1});
                current.push_back(out.size() - 1);
            }
        }
        std::swap(above, current);
    }
}

}  // namespace platform::x11
