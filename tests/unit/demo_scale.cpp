// The recorded demo at scale 2 is the demo at scale 1 with every pixel a
// 2 x 2 block: the same frames, the same delays, nothing blurred or moved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/gfx/pixel_scale.h"
#include "platform/sim/demo.h"
#include "shell/program.h"
#include "tests/unit/gif_reader.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoScale, DoubledDemoIsTheDemoEnlarged) {
    fs::path dir = fs::path(::testing::TempDir()) / ("demo_scale_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string one = (dir / "one.gif").string(), two = (dir / "two.gif").string();
    ASSERT_EQ(platform::sim::RecordDemo(SkitTraxProgram(), one, 6, 1), 0);
    ASSERT_EQ(platform::sim::RecordDemo(SkitTraxProgram(), two, 6, 2), 0);

    gfx::GifPtr small = gfx::slurp(one), big = gfx::slurp(two);
    ASSERT_TRUE(small && big);
    EXPECT_EQ(big->SWidth, 2 * small->SWidth);
    EXPECT_EQ(big->SHeight, 2 * small->SHeight);
    std::vector<gfx::Surface> a = gfx::composite(small.get()), b = gfx::composite(big.get());
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 10u);  // the windows moved and the roaches ran
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(gfx::delayOf(big.get(), static_cast<int>(i)),
                  gfx::delayOf(small.get(), static_cast<int>(i)));
        ASSERT_EQ(b[i].pixels(), gfx::enlarge(a[i], 2).pixels()) << "frame " << i;
    }
    fs::remove_all(dir);
}

}  // namespace
