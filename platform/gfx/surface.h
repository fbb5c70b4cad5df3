// 16-colour pixel surfaces and the masked icons drawn on them.
//
// Every picture the layer makes is a grid of palette indices into the
// sixteen colours of the classic VGA palette, so the PNG and GIF writers need
// no quantizing and the simulated screen compares exactly against stored
// pictures.  All drawing takes a clip region in surface coordinates.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/zeroed_allocator.h"

namespace gfx {

// Palette indices, in the order of the classic 16-colour icon palette.
enum Color : std::uint8_t {
    Black = 0,
    DarkRed = 1,
    DarkGreen = 2,
    DarkYellow = 3,
    DarkBlue = 4,
    DarkMagenta = 5,
    DarkCyan = 6,
    LightGray = 7,
    DarkGray = 8,
    Red = 9,
    Green = 10,
    Yellow = 11,
    Blue = 12,
    Magenta = 13,
    Cyan = 14,
    White = 15,
};

// A pixel value past the palette: no colour, nothing of ours there.  Scaling
// keeps it, writePngTransparent writes it as a transparent pixel, the X11
// sprite layer and our icon windows leave it out of their shapes, and a
// desktop whose background is the real one fills with it.
inline constexpr std::uint8_t kNoColor = 16;

struct Rgb {
    std::uint8_t r, g, b;
};
const std::array<Rgb, 16>& palette();

// The palette index nearest to a 0x00BBGGRR colour value.
Color nearestColor(std::uint32_t colorref);

// A picture with a transparency mask: pixels whose mask is false are not drawn.
struct Icon {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // palette indices, row by row
    std::vector<std::uint8_t> opaque;  // same size as pixels: 1 where the icon has a colour
};

using Pixels = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Color fill = Black);
    // A surface that is mostly `blank` (any byte, a colour or not) and costs
    // memory only where it holds something else: each pixel is stored XORed
    // with blank, so a blank page is a page of zeros the kernel need not
    // keep.  releaseBlankPages() gives back those that were written to and
    // have held only blank pixels since the call before; filling with blank
    // where nothing else was writes nothing.
    //
    // Its pixels are stored in strips 64 pixels wide, one after the other,
    // each row by row, so that a page holds a 64 x 64 tile: a small picture
    // anywhere takes one to four pages, where whole rows of the surface
    // would take a page for every three or four of its rows.
    static Surface Sparse(int width, int height, std::uint8_t blank);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    std::uint8_t at(int x, int y) const { return pixels_[offset(x, y)] ^ blank_; }
    void set(int x, int y, std::uint8_t c) {
        std::size_t i = offset(x, y);
        pixels_[i] = c ^ blank_;
        touch(i, i + 1);
    }
    // The pixels row by row, width() to a row.  Not for a sparse surface,
    // which stores them otherwise (readRow and stored read any surface).
    const Pixels& pixels() const { return pixels_; }
    // Pixel (x, y) as stored: its value XOR blank(), which is 0 for every
    // surface but a sparse one.  The next storedRun(x) pixels of the row
    // follow it.
    const std::uint8_t* stored(int x, int y) const { return pixels_.data() + offset(x, y); }
    int storedRun(int x) const {
        return striped_ ? std::min(kStrip - (x & (kStrip - 1)), width_ - x) : width_ - x;
    }
    std::uint8_t blank() const { return blank_; }
    // Copies n pixels of row y from x on into out, as values.
    void readRow(int x, int y, int n, std::uint8_t* out) const;

    void releaseBlankPages();

    // Drawing; every call is clipped to clip and to the surface.
    void fill(const Rect& r, Color c, const Region& clip);
    void drawIcon(const Icon& icon, int x, int y, const Region& clip);
    void hline(int x0, int x1, int y, Color c, const Region& clip);  // x0..x1-1
    void vline(int x, int y0, int y1, Color c, const Region& clip);  // y0..y1-1
    void frame(const Rect& r, Color c, const Region& clip);          // 1-pixel outline inside r
    void copyFrom(const Surface& src, const Rect& srcRect, int dx, int dy, const Region& clip);

private:
    // What a sparse surface knows of each page of its storage.
    enum Page : std::uint8_t {
        kZeros,     // all zeros: given back, or never written
        kWritten,   // may hold a pixel that is not blank
        kBlankOnce  // written, but found blank by the last release
    };
    static constexpr int kStrip = 64;  // a sparse surface's strip width, in pixels

    std::size_t offset(int x, int y) const {
        if (!striped_) return static_cast<std::size_t>(y) * width_ + x;
        return static_cast<std::size_t>(x / kStrip) * stripSize_ +
               static_cast<std::size_t>(y) * kStrip + static_cast<std::size_t>(x % kStrip);
    }
    // Calls f(offset, x, y, n) for each piece of r (inside the surface) that
    // is stored in one run: n pixels of row y from x on.
    template <typename F>
    void forEachRun(const Rect& r, F&& f) const {
        for (int x = r.left; x < r.right;) {
            int n = std::min(storedRun(x), r.right - x);
            for (int y = r.top; y < r.bottom; ++y) f(offset(x, y), x, y, n);
            x += n;
        }
    }
    // Notes that stored pixels [from, to) may no longer be zero.
    void touch(std::size_t from, std::size_t to) {
        if (!pages_.empty())
            for (std::size_t page = from / kPage; page <= (to - 1) / kPage; ++page)
                pages_[page] = kWritten;
    }
    // Whether stored pixels [from, to) may hold something but zeros.
    bool dirty(std::size_t from, std::size_t to) const {
        if (pages_.empty()) return true;
        for (std::size_t page = from / kPage; page <= (to - 1) / kPage; ++page)
            if (pages_[page] != kZeros) return true;
        return false;
    }
    static constexpr std::size_t kPage = 4096;

    int width_ = 0, height_ = 0;
    std::uint8_t blank_ = 0;
    bool striped_ = false;
    std::size_t stripSize_ = 0;  // bytes from one strip to the next
    Pixels pixels_;
    // A sparse surface's pages.  A blank fill skips those of zeros: writing
    // zeros there would only make the kernel find a page for them.
    std::vector<Page> pages_;
};

}  // namespace gfx
