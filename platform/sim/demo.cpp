#include "platform/sim/demo.h"

#include <cstdio>
#include <sstream>

#include "platform/sim/scenario.h"

namespace platform::sim {

namespace {

// One beat of the choreography: at a time of the demo, a script line.
struct Beat {
    int ms;
    const char* line;
};

//   ms     what happens
const Beat BEATS[] = {
    {4000, "move Notepad 330 60"},  // uncovered roaches scatter
    {4700, "press-roach running"},  // and one of them is squashed
    {7000, "minimize Clock"},
    {9000, "menu 100"},  // Add Roach
    // Files stays clear of the Clock: a roach settled under Files next to it
    // would, once Files closes, hide under the Clock by its centre alone, and its
    // window, which is never drawn, would keep a strip of Files' white beside it.
    {11000, "move Files 0 200"},
    {11700, "press-roach running"},
    {14000, "restore Clock"},
    {16000, "move Notepad 60 40"},
    {18000, "close Files"},
    {18600, "press-roach running"},
    {21000, "menu 103"},  // ReScatter
    {23000, "move Notepad 330 220"},
    {25000, "minimize Notepad"},
    {27000, "restore Notepad"},
};

}  // namespace

std::string DemoScript(const std::string& gifPath, int seconds) {
    std::ostringstream s;
    s << "# SkitTrax demo\n"
      << "clock 1700000000\n"
      << "ini Roaches 6\nini Speed 60\nini Wander 6000\n"
      << "window Notepad 60 40 260 180\n"
      << "window Files 360 120 240 200\n"
      << "window Clock 250 300 140 120\n"
      << "record " << gifPath << " 10\n"
      << "start /NOMIN\n";
    int now = 0;
    for (const Beat& b : BEATS) {
        if (b.ms >= seconds * 1000) break;
        s << "run " << b.ms - now << "\n" << b.line << "\n";
        now = b.ms;
    }
    s << "run " << seconds * 1000 - now << "\n"
      << "stop\nquit\n";
    return s.str();
}

int RecordDemo(const ProgramInfo& program, const std::string& gifPath, int seconds,
               const std::optional<std::string>& configDir) {
    ScenarioOptions opt;
    opt.configDir = configDir;
    std::FILE* devnull = std::fopen("/dev/null", "w");
    opt.out = devnull ? devnull : stdout;
    std::uint32_t total = static_cast<std::uint32_t>(seconds) * 1000;
    int lastShown = -1;
    opt.onFrame = [&](std::uint32_t t) {
        int percent = static_cast<int>(std::min<std::uint64_t>(100, t * 100ull / total));
        if (percent == lastShown) return;
        lastShown = percent;
        int bar = percent / 4;
        std::fprintf(stderr, "\rrecording [%.*s%*s] %3d%%", bar,
                     "=========================", 25 - bar, "", percent);
    };
    Scenario scenario(program, opt);
    int status = scenario.run(DemoScript(gifPath, seconds));
    std::fprintf(stderr, "\n");
    if (devnull) std::fclose(devnull);
    return status == 0 ? 0 : 1;
}

}  // namespace platform::sim
