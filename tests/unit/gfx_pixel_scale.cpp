// Pictures at another size stay pixel art: enlarged, each pixel becomes a
// block of its own colour; shrunk, a line one pixel thin survives, a lone
// speck in a mostly empty share does not, and no colour is ever blended.
#include <gtest/gtest.h>

#include "platform/gfx/pixel_scale.h"

namespace gfx {
namespace {

// A 4 x 4 picture: a one-pixel red diagonal on nothing, a white corner pixel.
Surface diagonal() {
    Surface s(4, 4, static_cast<Color>(kNoColor));
    for (int i = 0; i < 4; ++i) s.set(i, i, Red);
    s.set(3, 0, White);
    return s;
}

TEST(GfxPixelScale, EnlargingRepeatsEveryPixel) {
    const Surface s = diagonal();
    for (int size : {4, 6, 8, 12}) {
        SCOPED_TRACE(size);
        const Surface big = scalePixelArt(s, size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(big.at(x, y), s.at(x * 4 / size, y * 4 / size)) << x << "," << y;
    }
}

TEST(GfxPixelScale, ShrinkingKeepsThinLinesAndDropsSpecks) {
    const Surface small = scalePixelArt(diagonal(), 2, 2);
    // Each 2 x 2 share of the diagonal holds two red pixels: the line stays.
    EXPECT_EQ(small.at(0, 0), Red);
    EXPECT_EQ(small.at(1, 1), Red);
    // The top-right share holds the white pixel alone: a quarter, too little.
    EXPECT_EQ(small.at(1, 0), kNoColor);
    EXPECT_EQ(small.at(0, 1), kNoColor);
}

TEST(GfxPixelScale, IconPictureIsClearWhereTheIconIs) {
    Icon icon{2, 1, {Blue, Green}, {true, false}};
    const Surface s = iconPicture(icon);
    EXPECT_EQ(s.at(0, 0), Blue);
    EXPECT_EQ(s.at(1, 0), kNoColor);
}

}  // namespace
}  // namespace gfx
