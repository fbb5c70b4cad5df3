#include "platform/sim/demo.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

std::vector<Command> DemoCommands(const std::string& gifPath, int seconds) {
    std::ostringstream s;
    s << "# SkitTrax demo\n"
      << "clock 1700000000\n"
      << "ini Roaches 6\nini Speed 60\nini Wander 6000\n"
      << "window Notepad 60 40 260 180\n"
      << "window Files 360 120 240 200\n"
      << "window Clock 250 300 140 120\n"
      << "start /NOMIN\n";
    int now = 0;
    for (const Beat& b : BEATS) {
        if (b.ms >= seconds * 1000) break;
        s << "run " << b.ms - now << "\n" << b.line << "\n";
        now = b.ms;
    }
    s << "run " << seconds * 1000 - now << "\n"
      << "stop\nquit\n";
    std::vector<Command> commands = ParseScript(s.str());
    // Recording starts with the windows in place, just before the program.
    Command record;
    record.verb = "record";
    record.args = {gifPath, "10"};
    for (auto it = commands.begin(); it != commands.end(); ++it) {
        if (it->verb == "start") {
            commands.insert(it, record);
            break;
        }
    }
    for (Command& c : commands) c.line = 0;
    return commands;
}

int RecordDemo(const ProgramInfo& program, const std::string& gifPath, int seconds, int scale) {
    ScenarioOptions opt;  // no configDir: a fresh folder of its own
    opt.recordScale = scale;
    std::FILE* devnull = std::fopen("/dev/null", "w");
    opt.out = devnull ? devnull : stdout;
    const bool bar = ::isatty(STDERR_FILENO) == 1;
    std::uint32_t total = static_cast<std::uint32_t>(seconds) * 1000;
    int lastShown = -1;
    if (bar) {
        opt.onFrame = [&](std::uint32_t t) {
            int percent = static_cast<int>(std::min<std::uint64_t>(100, t * 100ull / total));
            if (percent == lastShown) return;
            lastShown = percent;
            int width = percent / 4;
            std::fprintf(stderr, "\rrecording [%.*s%*s] %3d%%", width,
                         "=========================", 25 - width, "", percent);
        };
    }
    // Errors wait until the progress bar has its line end.
    char* errors = nullptr;
    std::size_t errorsSize = 0;
    std::FILE* errorStream = open_memstream(&errors, &errorsSize);
    if (errorStream) opt.err = errorStream;
    int status;
    {
        Scenario scenario(program, opt);
        status = scenario.run(DemoCommands(gifPath, seconds));
    }
    if (lastShown >= 0) std::fprintf(stderr, "\n");
    if (errorStream) {
        std::fclose(errorStream);
        std::fputs(errors, stderr);
        std::free(errors);
    }
    if (devnull) std::fclose(devnull);
    if (status != 0) return 1;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(gifPath, ec);
    std::printf("skittrax: wrote %s: a %d-second demo, %ju KB\n", gifPath.c_str(), seconds,
                static_cast<std::uintmax_t>(ec ? 0 : (bytes + 1023) / 1024));
    return 0;
}

}  // namespace platform::sim
