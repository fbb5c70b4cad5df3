// The scale between the program's pixels and a HiDPI screen's: which scale a
// resolution asks for, and how points and windows are carried between the
// two (a window never shrinks to the program, whatever its edges).
#include <gtest/gtest.h>

#include <limits>

#include "platform/x11/scale.h"

namespace platform::x11 {
namespace {

TEST(X11Scale, ResolutionChoosesTheScale) {
    struct Case {
        double dpi;
        int width, height, scale;
    } cases[] = {
        {0, 3840, 2160, 1},     // unknown
        {96, 1920, 1080, 1},    {191.9, 3840, 2160, 1}, {192, 3840, 2160, 2},
        {282, 3840, 2400, 2},   // a 4K laptop's panel
        {288, 3840, 2160, 3},   {400, 3840, 2160, 4},   {1000, 7680, 4320, 4},
        {192, 1280, 800, 1},    // 640 x 400 would be too small a screen
        {400, 1920, 1200, 2},   // so would 480 x 300 at 4
        // Xft.dpi is free text: values no cast to int may see
        {std::numeric_limits<double>::infinity(), 3840, 2160, 4},
        {-std::numeric_limits<double>::infinity(), 3840, 2160, 1},
        {std::numeric_limits<double>::quiet_NaN(), 3840, 2160, 1},
        {1e300, 3840, 2160, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleForDpi(c.dpi, c.width, c.height), c.scale)
            << c.dpi << " dpi, " << c.width << "x" << c.height;
}

TEST(X11Scale, LargestScaleThatLeaves640x480) {
    struct Case {
        int width, height, largest;
    } cases[] = {
        {2560, 1920, 4}, {2559, 1920, 3}, {2560, 1919, 3}, {1920, 1080, 2},
        {1280, 1024, 2}, {1279, 1024, 1}, {640, 480, 1},   {320, 200, 1},  // 1 always fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(LargestScaleFor(c.width, c.height), c.largest) << c.width << "x" << c.height;
}

TEST(X11Scale, PointsAndRectanglesBetweenTheTwo) {
    Scale two(2);
    EXPECT_EQ(two.up(gfx::Rect{3, 4, 35, 36}), (gfx::Rect{6, 8, 70, 72}));
    EXPECT_EQ(two.down(7), 3);
    EXPECT_EQ(two.down(-1), -1);  // a window partly off the left edge
    EXPECT_EQ(two.down(-4), -2);
    EXPECT_EQ(two.cover(gfx::Rect{7, 8, 101, 60}), (gfx::Rect{3, 4, 51, 30}));
    EXPECT_EQ(two.cover(gfx::Rect{-3, -4, 5, 6}), (gfx::Rect{-2, -2, 3, 3}));
    EXPECT_EQ(Scale(0).factor(), 1);
    EXPECT_EQ(Scale(9).factor(), Scale::kMax);
    EXPECT_EQ(Scale(1).cover(gfx::Rect{7, 8, 101, 60}), (gfx::Rect{7, 8, 101, 60}));
}

}  // namespace
}  // namespace platform::x11
