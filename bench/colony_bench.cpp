// How fast the colony runs on the simulated desktop: one StepRoach among 10
// roaches and 50 application windows, and simulated hours of a 10-roach
// colony whose windows move every few seconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>

#include "colony/observe.h"
#include "colony/random.h"
#include "colony/sprites.h"
#include "colony/state.h"
#include "platform/core/session.h"
#include "platform/sim/scenario.h"
#include "platform/sim/sim_desktop.h"
#include "resources/resource_script.h"
#include "roach/roach.h"
#include "shell/entry.h"
#include "shell/program.h"

namespace {

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

void StepRoachAmongFiftyWindows(benchmark::State& state) {
    // Locals are destroyed in reverse order: the scope ends first, then the context, then the
    // desktop they rest on.
    platform::sim::SimDesktop desk(1280, 1024);
    platform::Context context(desk);
    platform::ContextScope scope(context);
    context.resources = &ProgramResources();
    platform::InstallDesktopWindow(context);
    ResetColonyState();
    // ResetColonyState has just zeroed these sizes, and PlaceSlotAtRandom takes a remainder by
    // screenWidth - iconWidth, so they must be set before a slot is placed; here x comes out from
    // 0 to 1247.
    screenWidth = 1280, screenHeight = 1024, iconWidth = 32, iconHeight = 32;
    desktopWindow = GetDesktopWindow();
    RegisterRoachClass();
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "App";
    RegisterClass(&wc);
    wc.lpszClassName = "SKITTRAX";
    RegisterClass(&wc);
    mainWindow = CreateWindow("SKITTRAX", "SkitTrax", WS_SYSMENU, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ShowWindow(mainWindow, SW_SHOWMINNOACTIVE);
    for (int i = 0; i < 50; ++i) {
        // The remainders spread the windows without a random draw, so the layout is the same on
        // every run: window 11 lies at 67, 583 and is 220 wide.
        HWND w = CreateWindow("App", "App", WS_OVERLAPPEDWINDOW, (i * 97) % 1000, (i * 53) % 800,
                              200 + i % 5 * 20, 150, 0, 0, 0, nullptr);
        ShowWindow(w, SW_SHOWNA);
    }
    LoadSprites();
    for (std::uint16_t i = 0; i < 10; ++i) {
        creatingIndex = i;
        roachWindows[i] = CreateRoach(i);
        // Raised after CreateRoach, so that during the call it counts just the roaches made before
        // this one.
        roachCount = static_cast<std::uint16_t>(i + 1);
    }
    std::uint16_t which = 0;
    for (auto _ : state) {
        // Keep the roach far from any cover so every step is a real move.
        RoachSlot& s = roachSlots[which];
        // The rectangle is one 32 x 32 icon; the last two values clear blockCount and settled, so
        // the slot keeps nothing from this roach's turn ten passes ago.
        s = {1240, 10, 1272, 42, 0, 0};
        HLOCAL h = GetProp(roachWindows[which], ROACH_PROPERTY);
        auto* r = static_cast<RoachData*>(LocalLock(h));
        r->running = 1;
        benchmark::DoNotOptimize(StepRoach(roachWindows[which], r, roachCount));
        LocalUnlock(h);
        which = static_cast<std::uint16_t>((which + 1) % 10);
    }
    // The globals still hold handles of this desktop, which goes away when the function returns.
    ResetColonyState();
}
BENCHMARK(StepRoachAmongFiftyWindows)->Unit(benchmark::kMicrosecond);

// One simulated hour: 10 roaches, 8 windows, one of them moving every 3 s.
void ColonyHour(benchmark::State& state) {
    std::ostringstream s;
    s << "screen 1024 768\nclock 1700000000\nini Roaches 10\nini Speed 100\nini Wander 15000\n";
    for (int i = 0; i < 8; ++i)
        s << "window W" << i << " " << 60 + i * 110 << " " << 40 + (i % 3) * 200 << " 220 160\n";
    s << "start /NOMIN\n";
    // 1200 rounds of 3000 ms make up the 3600 s; the round at t = 27 moves W1 to 199, 231.
    for (int t = 0; t < 3600; t += 3) {
        s << "run 3000\n";
        int w = (t / 3) % 8;
        s << "move W" << w << " " << (t * 37) % 800 << " " << (t * 53) % 600 << "\n";
    }
    s << "quit\n";
    std::string script = s.str();
    std::FILE* devnull = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        platform::sim::ScenarioOptions opt;
        opt.out = devnull;
        platform::sim::Scenario scenario(SkitTraxProgram(), opt);
        benchmark::DoNotOptimize(scenario.run(script));
    }
    std::fclose(devnull);
    // One iteration is one simulated hour, and a rate counter is divided by the time taken: 3
    // iterations in 1.5 CPU seconds show as 2.
    state.counters["sim_hours_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ColonyHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
