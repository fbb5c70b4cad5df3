// Where our windows go on Wayland, apart from the compositor: the icon's
// layer surface on the first output, and which of the compositor's windows a
// request to minimize one of the layer's table is for.
#include <gtest/gtest.h>

#include "platform/wayland/foreign_toplevels.h"
#include "platform/wayland/icon_place.h"

namespace {

using platform::wayland::ChooseToplevel;
using platform::wayland::PlaceIcon;
using platform::wayland::ToplevelState;

TEST(WaylandIconPlace, TheIconLiesWhereTheCorePutItWhenThatIsOnTheFirstOutput) {
    struct Case {
        const char* what;
        gfx::Rect area;  // the icon and its title, program pixels
        int scale;
        gfx::Rect output;  // layout pixels
        gfx::Rect shown;
        int marginLeft, marginTop;
    };
    // clang-format off
    const Case cases[] = {
        // what                                     area                   scale output                    shown                  left top
        {"bottom-left of one output",               {0, 982, 64, 1024},    1, {0, 0, 1280, 1024},        {0, 982, 64, 1024},    0,   982},
        {"scale 2: margins in layout pixels",       {0, 470, 64, 512},     2, {0, 0, 1280, 1024},        {0, 470, 64, 512},     0,   940},
        {"below a shorter first output: lifted",    {0, 1398, 64, 1440},   1, {0, 0, 1280, 1024},        {0, 982, 64, 1024},    0,   982},
        {"first output right of the origin",        {0, 982, 64, 1024},    1, {1280, 0, 2560, 1024},     {1280, 982, 1344, 1024}, 0, 982},
        {"an odd output edge rounds inwards",       {0, 500, 64, 542},     2, {0, 0, 1280, 1081},        {0, 498, 64, 540},     0,   996},
        {"larger than the output: its corner shows",{0, 0, 64, 42},        1, {0, 0, 50, 30},            {0, 0, 64, 42},        0,   0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = PlaceIcon(c.area, c.scale, c.output);
        EXPECT_EQ(p.area, c.shown);
        EXPECT_EQ(p.marginLeft, c.marginLeft);
        EXPECT_EQ(p.marginTop, c.marginTop);
        EXPECT_EQ(p.width, c.area.width() * c.scale);
        EXPECT_EQ(p.height, c.area.height() * c.scale);
    }
}

TEST(WaylandMinimize, EachCallMinimizesAnotherWindowOfThatTitleNeverOneOfOurs) {
    std::vector<ToplevelState> list{
        {"SkitTrax Options", "skittrax", false, false},
        {"term", "foot", true, false},  // minimized already
        {"term", "foot", false, false},
        {"term", "xterm", false, false},
        {"SkitTrax Options", "other", false, false},
    };
    EXPECT_EQ(ChooseToplevel(list, "term", "skittrax"), 2u);
    list[2].asked = true;
    EXPECT_EQ(ChooseToplevel(list, "term", "skittrax"), 3u);
    list[3].asked = true;
    EXPECT_EQ(ChooseToplevel(list, "term", "skittrax"), std::nullopt) << "each asked once";
    EXPECT_EQ(ChooseToplevel(list, "SkitTrax Options", "skittrax"), 4u)
        << "another program's window of our title";
    EXPECT_EQ(ChooseToplevel(list, "gone", "skittrax"), std::nullopt);
}

}  // namespace
