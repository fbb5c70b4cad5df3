// The simulated desktop as a person sees it: a few windows, one minimized,
// one active, compared pixel for pixel with a stored picture.  When the look
// changes on purpose, regenerate it: cd tests/golden && skittrax --script desktop.skit
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gfx/png_io.h"
#include "platform/sim/scenario.h"

namespace {

TEST(Snapshot, DesktopWithWindowsMatchesTheStoredPicture) {
    std::string dir = std::string(SKITTRAX_SOURCE_DIR) + "/tests/golden/";
    std::ifstream in(dir + "desktop.skit");
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    std::string out =
        (std::filesystem::temp_directory_path() /
                       ("skittrax-snapshot-test-" + std::to_string(getpid()) + ".png"))
                          .string();
    script.replace(script.find("desktop.png"), 11, out);

    std::FILE* devnull = std::fopen("/dev/null", "w");
    platform::sim::ScenarioOptions opt;
    opt.out = devnull;
    platform::ProgramInfo none;
    platform::sim::Scenario scenario(none, opt);
    ASSERT_EQ(scenario.run(script), 0);
    std::fclose(devnull);

    std::string error;
    auto got = gfx::readPng(out, &error);
    ASSERT_TRUE(got) << error;
    auto want = gfx::readPng(dir + "desktop.png", &error);
    ASSERT_TRUE(want) << error;
    ASSERT_EQ(got->width(), want->width());
    int differ = 0;
    for (int y = 0; y < want->height(); ++y)
        for (int x = 0; x < want->width(); ++x) differ += got->at(x, y) != want->at(x, y);
    EXPECT_EQ(differ, 0) << "pixels differ; the new picture is " << out;
    std::filesystem::remove(out);
}

}  // namespace
