// Several monitors: the part of the screen that no monitor shows is off the
// screen for the roaches, and the icon lies on the primary monitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "colony/state.h"
#include "platform/core/desktop_events.h"
#include "platform/core/dialog_class.h"
#include "platform/core/internal.h"
#include "platform/sim/scenario.h"
#include "shell/program.h"
#include "tests/unit/layer_fixture.h"

namespace {

// A 640 x 480 screen shown by a 400 x 480 monitor and, to its right, a
// 240 x 200 one: nobody sees x 400..640, y 200..480.
const std::vector<gfx::Rect> kTwoSizes{{0, 0, 400, 480}, {400, 0, 640, 200}};
const gfx::Rect kDead{400, 200, 640, 480};

std::vector<int> Edges(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

using namespace platform;

class Monitors : public LayerTest {
protected:
    HWND Overlapped(int x, int y, int w, int h) {
        HWND hwnd = CreateWindow("Test", "Title", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, x, y, w,
                                 h, 0, 0, 0, nullptr);
        ShowWindow(hwnd, SW_SHOWNA);
        return hwnd;
    }
    static gfx::Rect RectOf(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    int Count(HWND h, UINT message) { return static_cast<int>(MessagesOf(h, {message}).size()); }
};

TEST_F(Monitors, TheDeadAreaRules) {
    MonitorsChanged(kTwoSizes, 0);
    struct Case {
        RECT rect;
        bool touches;
        RECT moved;    // MoveOutOfDeadArea
        RECT clipped;  // ClipOutOfDeadArea
    };
    const Case cases[] = {
        // wholly on one monitor, across the two, or off the screen's edge: left alone
        {{10, 10, 42, 42}, false, {10, 10, 42, 42}, {10, 10, 42, 42}},
        {{380, 100, 412, 132}, false, {380, 100, 412, 132}, {380, 100, 412, 132}},
        {{-20, 300, 12, 332}, false, {-20, 300, 12, 332}, {-20, 300, 12, 332}},
        // one pixel into the dead area from each side
        {{368, 300, 401, 332}, true, {367, 300, 400, 332}, {368, 300, 400, 332}},
        {{500, 168, 532, 201}, true, {500, 167, 532, 200}, {500, 168, 532, 200}},
        // deep in it: onto the nearer monitor, below the small one here
        {{600, 230, 632, 262}, true, {600, 168, 632, 200}, {600, 230, 600, 230}},
        // nearer the big one
        {{420, 400, 452, 432}, true, {368, 400, 400, 432}, {420, 400, 420, 400}},
        // a window over the corner: cut to the monitor that shows most of it
        {{300, 150, 500, 300}, true, {200, 150, 400, 300}, {300, 150, 400, 300}},
    };
    for (const Case& c : cases) {
        RECT r = c.rect;
        EXPECT_EQ(TouchesDeadArea(&r) != 0, c.touches) << r.left << "," << r.top;
        MoveOutOfDeadArea(&r);
        EXPECT_EQ(Edges(r), Edges(c.moved)) << c.rect.left << "," << c.rect.top;
        r = c.rect;
        ClipOutOfDeadArea(&r);
        EXPECT_EQ(Edges(r), Edges(c.clipped)) << c.rect.left << "," << c.rect.top;
    }
}

TEST_F(Monitors, NoneOrOneCoveringTheScreenLeaveEverythingAlone) {
    for (const auto& monitors :
         {std::vector<gfx::Rect>{}, std::vector<gfx::Rect>{{0, 0, 640, 480}}}) {
        MonitorsChanged(monitors, 0);
        RECT r{600, 460, 700, 500};
        EXPECT_FALSE(TouchesDeadArea(&r));
        MoveOutOfDeadArea(&r);
        ClipOutOfDeadArea(&r);
        EXPECT_EQ(Edges(r), (std::vector<int>{600, 460, 700, 500}));
    }
}

TEST_F(Monitors, IconsLineUpAtTheBottomLeftOfThePrimaryMonitor) {
    RegisterTestClass();
    HWND a = Overlapped(10, 10, 100, 100);
    HWND b = Overlapped(10, 10, 100, 100);
    ShowWindow(a, SW_MINIMIZE);
    ShowWindow(b, SW_MINIMIZE);
    // Which icon takes which place follows the stacking order; the places are fixed.
    auto places = [&] {
        std::vector<gfx::Rect> p{RectOf(a), RectOf(b)};
        std::sort(p.begin(), p.end(), [](auto& l, auto& r) { return l.left < r.left; });
        return p;
    };
    // One monitor: the screen's bottom-left corner.
    EXPECT_EQ(places(), (std::vector<gfx::Rect>{{22, 426, 54, 458}, {98, 426, 130, 458}}));
    MonitorsChanged(kTwoSizes, 1);
    EXPECT_EQ(places(), (std::vector<gfx::Rect>{{422, 146, 454, 178}, {498, 146, 530, 178}}));
    // A primary that is not there is the first.
    MonitorsChanged(kTwoSizes, 5);
    EXPECT_EQ(places(), (std::vector<gfx::Rect>{{22, 426, 54, 458}, {98, 426, 130, 458}}));
    // Our windows hear of the change, once for each change only.
    RunFor(0);
    int told = Count(a, WM_DISPLAYCHANGE);
    EXPECT_EQ(told, 2);
    MonitorsChanged(kTwoSizes, 5);
    RunFor(0);
    EXPECT_EQ(Count(a, WM_DISPLAYCHANGE), told);
}

TEST_F(Monitors, APointsMonitorIsTheOneItLiesOnOrTheNearest) {
    MonitorsChanged(kTwoSizes, 0);
    struct Case {
        int x, y;
        gfx::Rect monitor;
    };
    const Case cases[] = {
        {10, 10, kTwoSizes[0]},   {399, 479, kTwoSizes[0]}, {400, 0, kTwoSizes[1]},
        {600, 230, kTwoSizes[1]},  // in the dead area, nearer the small one
        {420, 400, kTwoSizes[0]},  // in the dead area, nearer the big one
        {900, -50, kTwoSizes[1]},  // off the screen
        {-50, 300, kTwoSizes[0]},
    };
    for (const Case& c : cases) EXPECT_EQ(MonitorAt(c.x, c.y), c.monitor) << c.x << "," << c.y;
}

// A dialog that centres itself on the screen before it shows would sit
// across the dead area: it goes to the middle of the monitor of its owner
// (the primary one without one).  Once shown, where it is put is where it
// goes: the user may drag it anywhere.
TEST_F(Monitors, ADialogPlacingItselfBeforeItShowsLandsOnAMonitor) {
    RegisterTestClass();
    RegisterDialogClass();
    MonitorsChanged(kTwoSizes, 1);
    HWND owner = Overlapped(20, 300, 100, 100);
    auto dialog = [&](HWND ownedBy) {
        return CreateWindow(kDialogClass, "", WS_POPUP | WS_CAPTION, 0, 0, 100, 80, ownedBy, 0, 0,
                            nullptr);
    };
    HWND lone = dialog(0), owned = dialog(owner);
    SetWindowPos(lone, 0, 350, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(RectOf(lone), (gfx::Rect{470, 60, 570, 140}));
    SetWindowPos(owned, 0, 350, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(RectOf(owned), (gfx::Rect{150, 200, 250, 280}));
    // Wholly on one monitor: where it was put.
    SetWindowPos(owned, 0, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(RectOf(owned), (gfx::Rect{10, 10, 110, 90}));
    ShowWindow(lone, SW_SHOWNA);
    SetWindowPos(lone, 0, 350, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(RectOf(lone), (gfx::Rect{350, 180, 450, 260}));
}

// The program through a busy stretch on two monitors of different sizes,
// with a window hanging into the dead area: at every pause no roach lies
// there, settled or running, and no pixel of a sprite shows there.
TEST(MonitorsColony, NoRoachEverInTheDeadArea) {
    std::ostringstream s;
    s << "clock 1700000000\nmonitors 0 0 400 480 400 0 240 200\n"
         "ini Roaches 10\nini Speed 20\nini Wander 500\n"
         "window A 40 40 200 150\nwindow B 420 20 180 150\nwindow C 300 250 250 150\n"
         "start /NOMIN\n";
    for (int n = 0; n < 400; ++n) {
        s << "run " << 17 + n % 23 << "\n";
        if (n % 40 == 10)
            s << "move A " << 20 + (n * 7) % 150 << " " << 20 + (n * 11) % 300 << "\n";
        if (n % 55 == 20) s << "move B " << 410 + (n * 5) % 40 << " " << (n * 3) % 40 << "\n";
        if (n % 60 == 30) s << "activate " << (n % 120 == 30 ? "B" : "C") << "\n";
        if (n % 90 == 45) s << "menu 103\n";
    }
    s << "quit\n";

    std::FILE* devnull = std::fopen("/dev/null", "w");
    platform::sim::ScenarioOptions opt;
    opt.out = devnull;
    platform::sim::Scenario* self = nullptr;
    int pauses = 0, problems = 0, settled = 0;
    opt.whenIdle = [&] {
        ++pauses;
        for (std::uint16_t i = 0; i < roachCount; ++i) {
            const RoachSlot& r = roachSlots[i];
            settled += r.settled;
            if (gfx::Rect{r.left, r.top, r.right, r.bottom}.intersect(kDead).empty()) continue;
            if (++problems < 5) ADD_FAILURE() << "roach " << i << " at " << r.left << "," << r.top;
        }
        gfx::Region bare = VisibleRegion(ctx().desktopWindow);
        bare.intersect(kDead);
        const gfx::Surface& screen = *self->screen();
        for (const gfx::Rect& b : bare.rects())
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x)
                    if (screen.at(x, y) != gfx::DarkCyan && ++problems < 5)
                        ADD_FAILURE() << "sprite pixel at " << x << "," << y;
    };
    platform::sim::Scenario scenario(SkitTraxProgram(), opt);
    self = &scenario;
    EXPECT_EQ(scenario.run(s.str()), 0);
    std::fclose(devnull);
    EXPECT_GT(pauses, 400);
    EXPECT_GT(settled, 1000);  // the roaches did hide, not only run
    EXPECT_EQ(problems, 0);
}

}  // namespace
