// The sprite layer's decisions on plain values: what each sprite shows after
// a change (whole, part, gone), and which window of the pool shows it.
#include <gtest/gtest.h>

#include "platform/x11/sprite_plan.h"

namespace platform::x11 {
namespace {

// A screen with nothing drawn on it, and opaque squares where asked.
gfx::Surface Screen(std::initializer_list<gfx::Rect> opaque) {
    gfx::Surface s = gfx::Surface::Sparse(64, 64, gfx::kNoColor);
    gfx::Region all(s.bounds());
    for (const gfx::Rect& r : opaque) s.fill(r, gfx::Black, all);
    return s;
}

long Area(const std::vector<gfx::Rect>& rects) {
    gfx::Region r;
    for (const gfx::Rect& x : rects) r.add(x);
    return r.area();
}

TEST(SpritePlan, NewestOwnsItsRectangleAndOlderOnesKeepWhatIsLeft) {
    // An old roach at (0,0), a step on at (4,0) drawn over it, and a roach
    // elsewhere that nothing touched.
    std::vector<PlannedSprite> sprites{
        {{0, 0, 8, 8}, true}, {{4, 0, 12, 8}, true}, {{40, 40, 48, 48}, false}};
    gfx::Surface screen = Screen({{0, 0, 12, 8}, {40, 40, 48, 48}});
    SpritePlan plan;
    std::vector<std::size_t> asked;
    PlanLooks(
        sprites, screen,
        [&](std::size_t i) {
            asked.push_back(i);
            return true;  // every sprite's icon is on the screen as drawn
        },
        plan);
    EXPECT_EQ(plan.looks, (std::vector<Look>{Look::Part, Look::Whole, Look::Whole}));
    // The newest first; the older one is not asked: a newer one covers part of it.
    EXPECT_EQ(asked, (std::vector<std::size_t>{1}));
    ASSERT_FALSE(plan.parts[0].empty());
    EXPECT_EQ(Area(plan.parts[0]), 4 * 8);
    for (const gfx::Rect& r : plan.parts[0]) EXPECT_TRUE(r.intersect({4, 0, 12, 8}).empty());
}

TEST(SpritePlan, ASpriteWithNoPixelLeftIsGoneAndNoLongerHidesOlderOnes) {
    // The middle sprite was erased (no pixel on the screen where it was):
    // it is gone, and the oldest one, whose icon shows, is whole again.
    std::vector<PlannedSprite> sprites{
        {{0, 0, 8, 8}, true}, {{2, 2, 10, 10}, true}, {{30, 30, 38, 38}, true}};
    gfx::Surface screen = Screen({{0, 0, 8, 2}, {0, 2, 2, 8}, {30, 30, 38, 38}});
    SpritePlan plan;
    PlanLooks(
        sprites, screen, [&](std::size_t i) { return i != 1; }, plan);
    EXPECT_EQ(plan.looks, (std::vector<Look>{Look::Whole, Look::Gone, Look::Whole}));
    EXPECT_TRUE(plan.parts[1].empty());
}

TEST(SpritePlan, AnIconNoLongerOnTheScreenAsDrawnIsShownAsItsOpaquePixels) {
    // Half of the sprite was erased: what is left is its part.
    std::vector<PlannedSprite> sprites{{{0, 0, 8, 8}, true}};
    gfx::Surface screen = Screen({{0, 4, 8, 8}});
    SpritePlan plan;
    PlanLooks(
        sprites, screen, [](std::size_t) { return false; }, plan);
    EXPECT_EQ(plan.looks, std::vector<Look>{Look::Part});
    EXPECT_EQ(Area(plan.parts[0]), 8 * 4);
    // Planned again with fewer sprites, nothing of the last plan is left over.
    PlanLooks(
        {}, screen, [](std::size_t) { return true; }, plan);
    EXPECT_TRUE(plan.looks.empty());
}

TEST(SpritePlan, WindowChoiceKeepsPicturesReadyAndGrowsThePoolFirst) {
    const std::size_t kMax = 4;
    const int kA = 0, kB = 1, kC = 2;
    struct Case {
        const char* what;
        std::vector<PoolSlot> pool;
        int icon;
        bool whole;
        std::vector<int> freed;
        std::size_t max;
        int expected;
    } cases[] = {
        {"a window given up with the same picture: the step is a move",
         {{kB, false, true}, {kA, false, true}},
         kA,
         true,
         {0, 1},
         kMax,
         1},
        {"a part takes any window given up: its picture is sent anyway",
         {{kB, false, true}, {kA, false, false}},
         kA,
         false,
         {0},
         kMax,
         0},
        {"a whole sprite prefers a spare with its picture to one given up with another",
         {{kB, false, true}, {kA, false, false}},
         kA,
         true,
         {0},
         kMax,
         1},
        {"a spare on the screen is not a spare",
         {{kA, false, true}, {kA, true, true}},
         kA,
         true,
         {},
         kMax,
         -1},
        {"no spare with the picture and room left: a new window",
         {{kB, false, false}},
         kA,
         true,
         {},
         kMax,
         -1},
        {"a full pool: the spare whose picture the most spares show",
         {{kB, false, false}, {kC, false, false}, {kC, false, false}, {kA, true, true}},
         kA,
         true,
         {},
         kMax,
         1},
        {"a full pool and no spare: a window given up with another picture",
         {{kB, true, true}, {kC, false, true}, {kC, true, true}, {kA, true, true}},
         kA,
         true,
         {1},
         kMax,
         1},
        {"a full pool, nothing free: a new window after all",
         {{kB, true, true}, {kC, true, true}, {kC, true, true}, {kA, true, true}},
         kA,
         true,
         {},
         kMax,
         -1},
        {"a window given up and taken again in this batch is in use",
         {{kA, true, true}},
         kA,
         true,
         {0},
         kMax,
         -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWindow(c.pool, c.icon, c.whole, c.freed, c.max), c.expected) << c.what;
}

}  // namespace
}  // namespace platform::x11
