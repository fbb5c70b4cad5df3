#include "platform/sim/demo.h"

#include <cstdio>
#include <sstream>

#include "platform/sim/scenario.h"

namespace platform::sim {

namespace {

// One beat of the choreography: at a second of the demo, a script line.
struct Beat {
    int second;
    const char* line;
};

//   second  what happens
const Beat BEATS[] = {
    {3, "move Notepad 300 60"},
    {6, "move Files 40 220"},
    {8, "press left $ROACH0"},
    {9, "minimize Clock"},
    {12, "menu 100"},
    {14, "move Notepad 60 40"},
    {16, "press left $ROACH0"},
    {18, "restore Clock"},
    {20, "close Files"},
    {22, "move Notepad 320 200"},
    {25, "press left $ROACH0"},
    {27, "menu 103"},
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
        if (b.second >= seconds) break;
        s << "run " << (b.second - now) * 1000 << "\n";
        now = b.second;
        std::string line = b.line;
        if (line.find("$ROACH0") != std::string::npos) {
            s << "press-roach 0\n";
            continue;
        }
        s << line << "\n";
    }
    s << "run " << (seconds - now) * 1000 << "\n"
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
