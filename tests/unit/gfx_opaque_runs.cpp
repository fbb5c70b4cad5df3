// The opaque runs of a surface: exactly its opaque pixels, in disjoint
// rectangles, with runs that continue down a column joined.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gfx/opaque_runs.h"

namespace gfx {
namespace {

constexpr auto kClear = static_cast<Color>(16);

// Every pixel of area must be covered once if opaque, never if not.
void ExpectExact(const Surface& s, const Rect& area, const std::vector<Rect>& runs) {
    Rect a = area.intersect(s.bounds());
    std::vector<int> covered(static_cast<std::size_t>(s.width()) * s.height(), 0);
    for (const Rect& r : runs) {
        ASSERT_FALSE(r.empty());
        ASSERT_EQ(r.intersect(a), r) << "run outside the area";
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) ++covered[y * s.width() + x];
    }
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            int want = a.contains(x, y) && s.at(x, y) < 16 ? 1 : 0;
            ASSERT_EQ(covered[y * s.width() + x], want) << "pixel " << x << "," << y;
        }
}

TEST(OpaqueRuns, CoverExactlyTheOpaquePixels) {
    std::mt19937 rng(5);
    struct Case {
        int width, height;
        Rect area;
        int opaquePercent;
    };
    // Widths around the eight-pixel words and the 64-pixel masks a row is read in.
    const Case cases[] = {
        {1, 1, {0, 0, 1, 1}, 50},     {7, 5, {0, 0, 7, 5}, 50},      {9, 4, {1, 0, 9, 4}, 70},
        {32, 32, {0, 0, 32, 32}, 60}, {64, 3, {0, 0, 64, 3}, 95},    {65, 3, {0, 0, 65, 3}, 95},
        {130, 6, {3, 1, 129, 6}, 50}, {200, 4, {0, 0, 200, 4}, 100}, {40, 10, {-5, -5, 20, 30}, 50},
        {40, 10, {10, 2, 38, 9}, 5},
    };
    for (const Case& c : cases)
      for (bool sparse : {false, true}) {
        Surface s = sparse ? Surface::Sparse(c.width, c.height, kClear)
                           : Surface(c.width, c.height, kClear);
        std::uniform_int_distribution<int> pct(0, 99), colour(0, 15);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (pct(rng) < c.opaquePercent) s.set(x, y, static_cast<std::uint8_t>(colour(rng)));
        std::vector<Rect> runs;
        OpaqueRuns(s, c.area, runs);
        SCOPED_TRACE(testing::Message() << (sparse ? "sparse " : "") << "surface " << c.width
                                        << "x" << c.height);
        ExpectExact(s, c.area, runs);
      }
}

TEST(OpaqueRuns, JoinsARunToTheSameRunAbove) {
    Surface s(80, 6, kClear);
    s.fill({2, 0, 70, 4}, Red, Region(s.bounds()));  // one block across the 64-pixel mark
    s.fill({10, 4, 12, 6}, Black, Region(s.bounds()));
    std::vector<Rect> runs;
    OpaqueRuns(s, s.bounds(), runs);
    EXPECT_EQ(runs, (std::vector<Rect>{{2, 0, 70, 4}, {10, 4, 12, 6}}));
}

}  // namespace
}  // namespace gfx
