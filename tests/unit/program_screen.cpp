// What a person sees: no trail of old sprites on the desktop, ever; no
// sprite over a window; nothing left when the program ends; the splat of
// a roach squashed against the left edge is erased like any other; and the
// demo in the README shows none of the pixels a roach's window keeps.
#include <gtest/gtest.h>

#include <sstream>

#include "colony/observe.h"
#include "colony/state.h"
#include "platform/core/internal.h"
#include "platform/sim/demo.h"
#include "platform/sim/scenario.h"
#include "resources/resource_script.h"
#include "shell/entry.h"
#include "shell/program.h"

namespace {

gfx::Rect SlotRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Every pixel of the desktop that is not its background belongs to a sprite
// that should be there: a running roach, the splat, an icon or its title.
// Every pixel of a window's client area is still white.
void CheckScreen(const gfx::Surface& screen, int* problems) {
    using platform::ctx;
    auto& c = ctx();
    gfx::Region allowed;
    for (std::uint16_t i = 0; i < roachCount; ++i) {
        const RoachSlot& s = roachSlots[i];
        if (!s.settled) allowed.add(gfx::Rect{s.left, s.top, s.right, s.bottom});
    }
    if (splatShown) allowed.add(SlotRect(splatRect));
    for (HWND t : c.topLevel) {
        const auto& w = c.get(t);
        if (w.iconic)
            allowed.add(
                gfx::Rect{w.rect.left - 40, w.rect.top, w.rect.right + 40, w.rect.bottom + 20});
    }
    gfx::Region desk = platform::VisibleRegion(c.desktopWindow);
    for (const gfx::Rect& r : desk.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (screen.at(x, y) != gfx::DarkCyan && !allowed.contains(x, y)) {
                    if (++*problems < 5)
                        ADD_FAILURE() << "stray desktop pixel at " << x << "," << y
                                      << " t=" << c.desktop.now();
                }
    for (HWND t : c.topLevel) {
        const auto& w = c.get(t);
        if (!w.visible || w.iconic || w.className != "App") continue;
        gfx::Region client = platform::VisibleRegion(t);
        client.intersect(platform::ClientRectScreen(w));
        for (const gfx::Rect& r : client.rects())
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (screen.at(x, y) != gfx::White) {
                        if (++*problems < 5)
                            ADD_FAILURE()
                                << "window pixel at " << x << "," << y << " t=" << c.desktop.now()
                                << " in " << w.title << " colour " << int(screen.at(x, y));
                    }
    }
}

// Any part of a shown roach window that no other window covers.
void CheckRoachWindows(int* problems) {
    using platform::ctx;
    for (HWND t : ctx().topLevel) {
        const auto& w = ctx().get(t);
        if (!w.visible || w.className != "RoachClass") continue;
        gfx::Region shown = platform::VisibleRegion(t);
        if (!shown.empty() && ++*problems < 5) {
            gfx::Rect b = shown.bounds();
            ADD_FAILURE() << "a roach window shows at [" << b.left << "," << b.top << "," << b.right
                          << "," << b.bottom << "] t=" << ctx().desktop.now();
        }
    }
}

// Runs a script, checking the screen whenever the program waits for input or
// time, and also the roach windows when asked; returns the number of checks.
// script: scenario text, or commands.
template <class Script>
int RunChecked(const Script& script, bool roachWindows, int* problems) {
    std::FILE* devnull = std::fopen("/dev/null", "w");
    platform::sim::ScenarioOptions opt;
    opt.out = devnull;
    int checks = 0;
    platform::sim::Scenario* self = nullptr;
    opt.whenIdle = [&] {
        ++checks;
        CheckScreen(*self->screen(), problems);
        if (roachWindows) CheckRoachWindows(problems);
    };
    platform::sim::Scenario scenario(SkitTraxProgram(), opt);
    self = &scenario;
    EXPECT_EQ(scenario.run(script), 0);
    std::fclose(devnull);
    return checks;
}

TEST(Screen, NoTrailAndNoSpriteOverAWindowThroughABusyMinute) {
    std::ostringstream s;
    s << "clock 1700000000\nini Roaches 10\nini Speed 20\nini Wander 500\n"
         "window A 60 40 200 150 class=App\nwindow B 330 200 220 160 class=App\n"
         "window C 200 330 120 100 class=App\nstart /NOMIN\n";
    for (int n = 0; n < 600; ++n) {
        s << "run " << 13 + n % 17 << "\n";
        if (n % 40 == 10)
            s << "move A " << 40 + (n * 7) % 300 << " " << 20 + (n * 11) % 200 << "\n";
        if (n % 55 == 20)
            s << "move B " << 300 - (n * 5) % 250 << " " << 180 + (n * 3) % 100 << "\n";
        if (n % 90 == 45) s << "minimize C\n";
        if (n % 90 == 80) s << "restore C\n";
        if (n % 70 == 33) s << "press-roach 0\n";
        if (n % 70 == 34) s << "menu 100\n";
    }
    s << "quit\n";
    int problems = 0;
    EXPECT_GT(RunChecked(s.str(), false, &problems), 600);
    EXPECT_EQ(problems, 0);
}

int CountNot(const gfx::Surface& screen, gfx::Color c) {
    int n = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) n += screen.at(x, y) != c;
    return n;
}

TEST(Screen, CloseLeavesTheBareDesktop) {
    std::FILE* devnull = std::fopen("/dev/null", "w");
    platform::sim::ScenarioOptions opt;
    opt.out = devnull;
    platform::sim::Scenario scenario(SkitTraxProgram(), opt);
    // Running roaches, a fresh splat and the icon: all gone after Close.
    EXPECT_EQ(scenario.run("clock 5\nstart /NOMIN\nrun 1700\npress-roach 0\nmenu close\nrun 10\n"),
              0);
    std::fclose(devnull);
    EXPECT_EQ(CountNot(*scenario.screen(), gfx::DarkCyan), 0);
}

TEST(Screen, SplatAgainstTheLeftEdgeIsErasedByTheNextSquash) {
    // With clock 0 the roach of slot 0 starts at (0, 346); slot 2 at (482, 8).
    std::FILE* devnull = std::fopen("/dev/null", "w");
    platform::sim::ScenarioOptions opt;
    opt.out = devnull;
    int firstSplatInk = -1, secondSplatInk = -1;
    int step = 0;
    platform::sim::Scenario* self = nullptr;
    opt.whenIdle = [&] {
        ++step;
        const gfx::Surface& screen = *self->screen();
        auto ink = [&](int x0, int y0) {
            int n = 0;
            for (int y = y0; y < y0 + 32; ++y)
                for (int x = x0; x < x0 + 32; ++x) n += screen.at(x, y) != gfx::DarkCyan;
            return n;
        };
        if (step == 4) firstSplatInk = ink(0, 346), secondSplatInk = ink(482, 8);
    };
    platform::sim::Scenario scenario(SkitTraxProgram(), opt);
    self = &scenario;
    EXPECT_EQ(scenario.run("start /NOMIN\npress left 5 350\npress right 490 20\nrun 1\nquit\n"), 0);
    std::fclose(devnull);
    EXPECT_EQ(firstSplatInk, 0);    // the old splat went at the desktop's next paint
    EXPECT_GT(secondSplatInk, 50);  // the new one shows
}

// A roach's window is never drawn into: where it sticks out from under its
// cover, the screen keeps whatever lay there before (a closed window's white).
// The rule stays, and the demo's choreography never shows it.
TEST(Screen, TheDemoNeverShowsARoachWindow) {
    const std::string gif = ::testing::TempDir() + "skittrax_demo_check.gif";
    int problems = 0;
    EXPECT_GT(RunChecked(platform::sim::DemoCommands(gif, 30), true, &problems), 300);
    std::remove(gif.c_str());
    EXPECT_EQ(problems, 0);
}

}  // namespace
