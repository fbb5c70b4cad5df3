// Regions against a plain bitmap: random rectangles added, subtracted and
// intersected, seeded so that a failure repeats, must leave exactly the
// pixels the same operations leave in a grid of booleans; and the list of
// rectangles must stay disjoint, with no empty one.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "platform/gfx/geometry.h"

namespace gfx {
namespace {

constexpr int kSize = 40;
using Bitmap = std::array<std::array<bool, kSize>, kSize>;

Rect RandomRect(std::mt19937& rng) {
    // Corners reach past the grid on every side, and some rectangles are empty.
    std::uniform_int_distribution<int> coord(-4, kSize + 4);
    int l = coord(rng), t = coord(rng);
    std::uniform_int_distribution<int> extent(-2, kSize / 2);
    return {l, t, l + extent(rng), t + extent(rng)};
}

void Paint(Bitmap& b, const Rect& r, int op) {  // 0 add, 1 subtract, 2 intersect
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            bool in = r.contains(x, y);
            if (op == 0) b[y][x] = b[y][x] || in;
            if (op == 1) b[y][x] = b[y][x] && !in;
            if (op == 2) b[y][x] = b[y][x] && in;
        }
}

// Everything kept lies inside the grid, since all that is ever added is
// clipped to it first.
void ExpectSame(const Region& r, const Bitmap& b, unsigned seed, int step) {
    long count = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            ASSERT_EQ(r.contains(x, y), b[y][x])
                << "seed " << seed << " step " << step << " at " << x << "," << y;
            count += b[y][x];
        }
    EXPECT_EQ(r.area(), count) << "seed " << seed << " step " << step;
    const auto& rects = r.rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].empty()) << "seed " << seed << " step " << step;
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(rects[i].intersect(rects[j]).empty())
                << "seed " << seed << " step " << step << ": rectangles overlap";
    }
}

TEST(GfxRegion, RandomRectanglesMatchABitmap) {
    const Rect grid{0, 0, kSize, kSize};
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        Region r;
        Bitmap b{};
        for (int step = 0; step < 30; ++step) {
            int op = static_cast<int>(rng() % 5);  // adds twice as often, so regions grow
            Rect rect = RandomRect(rng);
            if (op >= 3) {
                r.add(rect.intersect(grid));
                Paint(b, rect, 0);
            } else if (op == 1) {
                r.subtract(rect);
                Paint(b, rect, 1);
            } else if (op == 2 && step % 4 == 0) {  // now and then, or nothing would be left
                r.intersect(rect);
                Paint(b, rect, 2);
            } else {
                r.add(rect.intersect(grid));
                Paint(b, rect, 0);
            }
            ExpectSame(r, b, seed, step);
            if (HasFatalFailure()) return;
        }
    }
}

// Region-with-region operations and offset agree with doing the same one
// rectangle at a time; equality compares pixel sets, not lists.
TEST(GfxRegion, RegionOperationsAgreeWithRectangleOnes) {
    const Rect grid{0, 0, kSize, kSize};
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::mt19937 rng(seed);
        Region a, b;
        for (int i = 0; i < 6; ++i) a.add(RandomRect(rng).intersect(grid));
        for (int i = 0; i < 6; ++i) b.add(RandomRect(rng).intersect(grid));

        Region sum = a, sumByRect = a;
        sum.add(b);
        for (const Rect& r : b.rects()) sumByRect.add(r);
        EXPECT_EQ(sum, sumByRect) << "seed " << seed;

        Region diff = a, diffByRect = a;
        diff.subtract(b);
        for (const Rect& r : b.rects()) diffByRect.subtract(r);
        EXPECT_EQ(diff, diffByRect) << "seed " << seed;

        Region both = a;
        both.intersect(b);
        Region bothByRects = a;
        bothByRects.subtract(diff);  // a less what lies outside b
        EXPECT_EQ(both, bothByRects) << "seed " << seed;
        EXPECT_EQ(both.area() + diff.area(), a.area()) << "seed " << seed;

        Region moved = a;
        moved.offset(7, -3);
        for (int y = -5; y < kSize + 5; ++y)
            for (int x = -5; x < kSize + 10; ++x)
                ASSERT_EQ(moved.contains(x, y), a.contains(x - 7, y + 3)) << "seed " << seed;
    }
}

}  // namespace
}  // namespace gfx
