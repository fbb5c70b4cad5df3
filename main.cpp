// skittrax: picks a desktop from the command line, runs the program on it
// and returns its exit code.
//
//   skittrax [/nomin]              roaches on the real X11 desktop
//   skittrax --script FILE         the simulated desktop, driven by a script
//   skittrax --record FILE.gif     the built-in demo, recorded headless
//   skittrax --playground [WxH]    the simulated desktop in an X11 window
//   skittrax --autostart on|off    start at login, or no longer
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "packaging/autostart.h"
#include "platform/sim/demo.h"
#include "platform/sim/scenario.h"
#include "shell/program.h"
#ifdef SKITTRAX_HAVE_X11
#include "platform/x11/x11_main.h"
#endif

namespace {

const char kUsage[] =
    "Usage: skittrax [OPTION]... [/nomin]\n"
    "Roaches that live on your desktop, hide under your windows, scatter when you\n"
    "move one, wander out now and then, and splat when you click them.\n"
    "\n"
    "With no mode, runs on the X11 display named by $DISPLAY.\n"
    "\n"
    "Modes:\n"
    "  --script FILE         run on the simulated desktop, driven by the scenario in\n"
    "                        FILE ('-' for standard input); prints JSON lines\n"
    "  --record FILE.gif     record the built-in demo on the simulated desktop as an\n"
    "                        animated GIF; needs no display\n"
    "  --playground [WxH]    show the simulated desktop in an X11 window (640x480)\n"
    "  --autostart on|off    start SkitTrax when you log in, or no longer: writes or\n"
    "                        removes $XDG_CONFIG_HOME/autostart/skittrax.desktop\n"
    "\n"
    "Options:\n"
    "  --seconds N           length of the recorded demo in desktop seconds (30)\n"
    "  --config-dir DIR      keep SKITTRAX.INI in DIR instead of\n"
    "                        $XDG_CONFIG_HOME/skittrax (~/.config/skittrax)\n"
    "  --nomin, /nomin       do not minimize the other windows at start\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n"
    "\n"
    "Examples:\n"
    "  skittrax                          roaches on your desktop\n"
    "  skittrax /nomin                   ... leaving your windows open\n"
    "  skittrax --record demo.gif        a 30-second demo GIF\n"
    "  skittrax --script tests/scenarios/startup.skit\n"
    "\n"
    "Click a roach to squash it; the SkitTrax icon's menu adds, deletes and\n"
    "rescatters roaches and opens Options and About.  Exit status is 0.\n";

struct Args {
    std::string mode;  // "", "script", "record", "playground", "autostart"
    std::string file;
    std::string size;
    int seconds = 30;
    std::optional<std::string> configDir;
    std::vector<std::string> programArgs;
};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "skittrax: %s\nTry 'skittrax --help' for more information.\n",
                 why.c_str());
    std::exit(2);
}

Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto value = [&](const char* what) {
            if (i + 1 >= argc) Fail(std::string("option '") + s + "' needs " + what);
            return std::string(argv[++i]);
        };
        if (s == "--help" || s == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (s == "--version") {
            std::printf("skittrax %s\n", SKITTRAX_VERSION);
            std::exit(0);
        } else if (s == "--script") {
            a.mode = "script";
            a.file = value("a file");
        } else if (s == "--record") {
            a.mode = "record";
            a.file = value("a file");
        } else if (s == "--playground") {
            a.mode = "playground";
            if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '/') a.size = argv[++i];
        } else if (s == "--autostart") {
            a.mode = "autostart";
            a.file = value("on or off");
            if (a.file != "on" && a.file != "off") Fail("--autostart takes on or off");
        } else if (s == "--seconds") {
            std::string v = value("a number");
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 3600) Fail("--seconds takes 1 to 3600");
            a.seconds = static_cast<int>(n);
        } else if (s == "--config-dir") {
            a.configDir = value("a folder");
        } else if (s == "--nomin") {
            a.programArgs.push_back("/NOMIN");
        } else if (s.rfind("--", 0) == 0) {
            Fail("unknown option '" + s + "'");
        } else {
            a.programArgs.push_back(s);
        }
    }
    return a;
}

std::string Join(const std::vector<std::string>& words) {
    std::string line;
    for (const auto& w : words) line += (line.empty() ? "" : " ") + w;
    return line;
}

int RunScript(const Args& a) {
    std::stringstream text;
    if (a.file == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream f(a.file, std::ios::binary);
        if (!f) Fail("cannot read script '" + a.file + "'");
        text << f.rdbuf();
    }
    platform::sim::ScenarioOptions opt;
    opt.configDir = a.configDir;
    platform::sim::Scenario scenario(SkitTraxProgram(), opt);
    return scenario.run(text.str());
}

}  // namespace

int main(int argc, char** argv) {
    Args a = Parse(argc, argv);
    if (a.mode == "script") return RunScript(a);
    if (a.mode == "autostart") return packaging::SetAutostart(a.file == "on");
    if (a.mode == "record")
        return platform::sim::RecordDemo(SkitTraxProgram(), a.file, a.seconds, a.configDir);
#ifdef SKITTRAX_HAVE_X11
    if (a.mode == "playground")
        return platform::x11::RunPlayground(SkitTraxProgram(), a.size, a.configDir);
    return platform::x11::RunOnDisplay(SkitTraxProgram(), Join(a.programArgs), a.configDir);
#else
    Fail("this build has no X11 support; try --record or --script");
#endif
}
