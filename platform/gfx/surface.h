// 16-colour pixel surfaces and the masked icons drawn on them.
//
// Every picture the layer makes is a grid of palette indices into the
// sixteen colours of the classic VGA palette, so the PNG and GIF writers need
// no quantizing and the simulated screen compares exactly against stored
// pictures.  All drawing takes a clip region in surface coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"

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

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Color fill = Black);

    int width() const { return width_; }
    int height() const { return height_; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    std::uint8_t at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void set(int x, int y, std::uint8_t c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Drawing; every call is clipped to clip and to the surface.
    void fill(const Rect& r, Color c, const Region& clip);
    void drawIcon(const Icon& icon, int x, int y, const Region& clip);
    void hline(int x0, int x1, int y, Color c, const Region& clip);  // x0..x1-1
    void vline(int x, int y0, int y1, Color c, const Region& clip);  // y0..y1-1
    void frame(const Rect& r, Color c, const Region& clip);          // 1-pixel outline inside r
    void copyFrom(const Surface& src, const Rect& srcRect, int dx, int dy, const Region& clip);

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace gfx
