// The 3.1 look primitives: frame metrics agree with what the frame draws, the
// button and check box shapes, and clipping.
#include <gtest/gtest.h>

#include "platform/gfx/look.h"

namespace gfx {
namespace {

constexpr Color kSentinel = Magenta;  // a colour no primitive draws

// Starts wholly in the sentinel colour, so a pixel with another value must have been painted.
Surface blank(int w, int h) {
    return Surface(w, h, kSentinel);
}

// --- Window frames -------------------------------------------------------------

// Everything outside the client rectangle is painted; nothing inside it is.
void expectFrameCoversExactlyNonClient(const FrameLook& look) {
    // The surface is larger than the window on all four sides, so paint that strays past the frame
    // is caught as well as paint that spills into the client area.
    Surface s = blank(200, 120);
    const Rect window{10, 5, 190, 115};
    // The client rectangle is obtained in two ways, from the drawing itself and from
    // frameMetrics(), and the two must agree; otherwise layout and painting would drift apart.
    const Rect client = drawWindowFrame(s, window, look, Region(s.bounds()));
    const FrameMetrics m = frameMetrics(look);
    EXPECT_EQ(client, (Rect{window.left + m.left, window.top + m.top, window.right - m.right,
                            window.bottom - m.bottom}));
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const bool painted = s.at(x, y) != kSentinel;
            // The frame is the window minus its client area. Comparing both ways finds gaps left
            // in the frame as well as pixels painted where they should not be.
            const bool nonClient = window.contains(x, y) && !client.contains(x, y);
            ASSERT_EQ(painted, nonClient) << "pixel " << x << "," << y << " title " << look.title;
        }
}

TEST(GfxLookFrame, MetricsMatchWhatIsDrawn) {
    expectFrameCoversExactlyNonClient(
        {.title = "thick", .thick = true, .minBox = true, .maxBox = true});
    expectFrameCoversExactlyNonClient({.title = "dialog", .dialogFrame = true});
    expectFrameCoversExactlyNonClient({.title = "thin, inactive", .active = false});
    expectFrameCoversExactlyNonClient({.title = "no caption", .thick = true, .caption = false});
    expectFrameCoversExactlyNonClient(
        {.title = "", .border = false, .caption = false, .sysMenuBox = false});
}

TEST(GfxLookFrame, ThreeOneMetrics) {
    EXPECT_EQ(frameMetrics({.title = "", .thick = true}).left, 4);
    // The 4 is the thick frame and the 19 the caption: without a caption, the same frame is
    // expected to have a top of 4.
    EXPECT_EQ(frameMetrics({.title = "", .thick = true}).top, 4 + 19);
    EXPECT_EQ(frameMetrics({.title = "", .dialogFrame = true}).top, 4 + 19);
    EXPECT_EQ(frameMetrics({.title = "", .thick = true, .caption = false}).top, 4);
    EXPECT_EQ(frameMetrics({}).left, 1);
    EXPECT_EQ(frameMetrics({.title = "", .border = false, .caption = false}).top, 0);
}

// Both frames go onto the same surface, so the second one must repaint the caption completely.
// Leaving out the system menu box and using an empty title keeps the probe at (100, 10) on plain
// caption colour.
TEST(GfxLookFrame, CaptionColoursFollowActivation) {
    Surface s = blank(200, 60);
    const Region all(s.bounds());
    drawWindowFrame(s, {0, 0, 200, 60}, {.title = "", .thick = true, .sysMenuBox = false}, all);
    EXPECT_EQ(s.at(100, 10), DarkBlue);
    drawWindowFrame(s, {0, 0, 200, 60},
                    {.title = "", .active = false, .thick = true, .sysMenuBox = false}, all);
    EXPECT_EQ(s.at(100, 10), White);
    // The top of a thick frame with a caption is 4 + 19 = 23 rows, so row 22 is the last one
    // before the client area.
    EXPECT_EQ(s.at(100, 22), Black);    // the line under the caption
    // The left frame is four columns wide: black at 0 and 3, with the gray band between them.
    EXPECT_EQ(s.at(2, 40), LightGray);  // sizing band
    EXPECT_EQ(s.at(0, 40), Black);
    EXPECT_EQ(s.at(3, 40), Black);
}

// The window spans all 200 columns but the clip ends at column 100, so the right half must keep
// the sentinel colour.
TEST(GfxLookFrame, RespectsClipRegion) {
    Surface s = blank(200, 100);
    Region clip(Rect{0, 0, 100, 100});
    drawWindowFrame(s, {0, 0, 200, 100}, {.title = "Clipped title", .thick = true}, clip);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) ASSERT_EQ(s.at(x, y), kSentinel);
}

// --- Buttons and check boxes ---------------------------------------------------

TEST(GfxLookButton, RoundedOutlineAndDefaultBorder) {
    Surface s = blank(60, 30);
    const Region all(s.bounds());
    drawButton(s, {0, 0, 60, 30}, "OK", {}, all);
    EXPECT_EQ(s.at(0, 0), kSentinel) << "corners are left out";
    EXPECT_EQ(s.at(59, 29), kSentinel);
    EXPECT_EQ(s.at(1, 0), Black);
    EXPECT_EQ(s.at(1, 1), White);
    EXPECT_EQ(s.at(58, 28), DarkGray);
    EXPECT_EQ(s.at(57, 27), DarkGray);
    EXPECT_EQ(s.at(4, 4), LightGray);

    // Drawn over the plain button. The extra black line pushes the highlight one pixel inwards,
    // from (1, 1) to (2, 2).
    drawButton(s, {0, 0, 60, 30}, "OK", {.isDefault = true}, all);
    EXPECT_EQ(s.at(1, 1), Black) << "default button has a second black line";
    EXPECT_EQ(s.at(2, 2), White);
}

TEST(GfxLookButton, PressedMovesTheLabel) {
    // Finds the leftmost and topmost black pixels of the label. Skipping the outer columns and
    // rows keeps the button's own black outline out of the result.
    auto inkBox = [](const Surface& s) {
        // Left and top start beyond the 80 x 30 surface, so the first black pixel found replaces
        // them.
        Rect r{1000, 1000, -1, -1};
        for (int y = 0; y < s.height(); ++y)
            for (int x = 3; x < s.width() - 3; ++x)
                if (y > 3 && y < s.height() - 3 && s.at(x, y) == Black) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                }
        return r;
    };
    Surface up = blank(80, 30), down = blank(80, 30);
    drawButton(up, {0, 0, 80, 30}, "Cancel", {}, Region(up.bounds()));
    drawButton(down, {0, 0, 80, 30}, "Cancel", {.pressed = true}, Region(down.bounds()));
    EXPECT_EQ(inkBox(down).left, inkBox(up).left + 1);
    EXPECT_EQ(inkBox(down).top, inkBox(up).top + 1);
    EXPECT_EQ(down.at(1, 1), DarkGray) << "pressed shadow at the top left";
}

// The button covers columns 30 to 69, leaving room on both sides to catch a label that is too wide
// and runs over either edge.
TEST(GfxLookButton, LabelStaysInsideTheButton) {
    Surface s = blank(120, 30);
    drawButton(s, {30, 0, 70, 30}, "A label much too long for it", {}, Region(s.bounds()));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) ASSERT_EQ(s.at(x, y), kSentinel);
        for (int x = 70; x < 120; ++x) ASSERT_EQ(s.at(x, y), kSentinel);
    }
}

TEST(GfxLookCheckBox, BoxAndCross) {
    Surface s = blank(150, 20);
    const Region all(s.bounds());
    drawCheckBox(s, {0, 0, 150, 20}, "Check", false, false, all);
    // The box is 13 pixels high and centred in 20 rows: (20 - 13) / 2 = 3 in integer division. It
    // spans rows 3 to 15, with its centre at row 9.
    const int top = (20 - 13) / 2;
    EXPECT_EQ(s.at(0, top), Black);
    EXPECT_EQ(s.at(12, top + 12), Black);
    EXPECT_EQ(s.at(6, top + 6), White) << "unchecked box is empty";
    EXPECT_EQ(s.at(0, 0), kSentinel) << "background left to the caller";
    // Drawn over the unchecked box, so the changed centre pixel comes from the checked state
    // alone.
    drawCheckBox(s, {0, 0, 150, 20}, "Check", true, false, all);
    EXPECT_EQ(s.at(6, top + 6), Black) << "the X crosses the centre";
    EXPECT_EQ(s.at(1, top + 1), Black);
    EXPECT_EQ(s.at(11, top + 1), Black);
    // In the first row inside the border the X touches just the two ends, columns 1 and 11; the
    // middle stays white.
    EXPECT_EQ(s.at(6, top + 1), White);
}

// The two drawings differ in the focus argument alone, so pixels that differ between them belong
// to the focus rectangle.
TEST(GfxLookCheckBox, FocusRectangleIsDotted) {
    Surface plain = blank(150, 24), focused = blank(150, 24);
    drawCheckBox(plain, {0, 0, 150, 24}, "Label", false, false, Region(plain.bounds()));
    drawCheckBox(focused, {0, 0, 150, 24}, "Label", false, true, Region(focused.bounds()));
    int dots = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 150; ++x)
            if (plain.at(x, y) != focused.at(x, y)) {
                ++dots;
                EXPECT_EQ((x + y) % 2, 0) << "dots on a checkerboard";
                EXPECT_GE(x, 15) << "around the label, not the box";
            }
    // Without this the test would pass when no focus rectangle is drawn, because the checks in the
    // loop would never run.
    EXPECT_GT(dots, 20);
}

TEST(GfxLookScroll, ArrowsPointTheRightWay) {
    Surface s = blank(17, 34);
    drawScrollArrows(s, {0, 0, 17, 34}, -1, Region(s.bounds()));
    // In each half, the widest black row of the arrow head is further from the
    // tip than the narrowest.
    auto rowInk = [&](int y) {
        // Counts black pixels in columns 2 to 13, staying clear of the button's left and right
        // edges.
        int n = 0;
        for (int x = 2; x < 14; ++x) n += s.at(x, y) == Black;
        return n;
    };
    // Records the first inked row of the upper half and the last inked row of the lower half.
    // These are the tips if the arrows point up and down; an arrow turned round would show its
    // wide base there.
    int upFirst = -1, downLast = -1;
    for (int y = 2; y < 16; ++y)
        if (rowInk(y) > 0 && upFirst < 0) upFirst = y;
    for (int y = 18; y < 32; ++y)
        if (rowInk(y) > 0) downLast = y;
    // Still -1 if no arrow was drawn; stop here, before the value is used as a row number.
    ASSERT_GE(upFirst, 0);
    ASSERT_GE(downLast, 0);
    EXPECT_EQ(rowInk(upFirst), 1) << "up arrow's tip at its top";
    EXPECT_EQ(rowInk(downLast), 1) << "down arrow's tip at its bottom";
    EXPECT_EQ(s.at(8, 17), Black) << "black line between the buttons";
}

// Icon pixels and mask are stored row by row, so (x, y) is at y * 32 + x; 16 * 32 + 16 is the
// centre.
TEST(GfxLookIcons, MaskedThirtyTwoSquare) {
    for (const Icon* icon : {&informationIcon(), &stopIcon()}) {
        EXPECT_EQ(icon->width, 32);
        EXPECT_EQ(icon->height, 32);
        EXPECT_FALSE(icon->opaque[0]) << "corners are transparent";
        EXPECT_TRUE(icon->opaque[16 * 32 + 16]);
    }
    // Probes (16, 5) on the stop icon; the next line probes (15, 12) on the other.
    EXPECT_EQ(stopIcon().pixels[5 * 32 + 16], Red);
    EXPECT_EQ(informationIcon().pixels[12 * 32 + 15], Blue);
}

}  // namespace
}  // namespace gfx
