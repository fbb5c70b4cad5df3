// skittrax: picks a desktop from the command line, runs the program on it
// and returns its exit code.
//
//   skittrax [/nomin]              roaches on the real desktop: Wayland when
//                                  $WAYLAND_DISPLAY is set, else X11
//   skittrax --x11 | --wayland     ... on the one named
//   skittrax --script FILE         the simulated desktop, driven by a script
//   skittrax --record FILE.gif     the built-in demo, recorded headless
//   skittrax --playground [WxH]    the simulated desktop in an X11 window
//   skittrax --autostart on|off    start at login (with the options given
//                                  that matter there), or no longer
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "packaging/autostart.h"
#include "platform/sim/demo.h"
#include "platform/sim/scenario.h"
#include "shell/program.h"
#ifdef SKITTRAX_HAVE_X11
#include "platform/x11/x11_main.h"
#endif
#ifdef SKITTRAX_HAVE_WAYLAND
#include "platform/wayland/wayland_main.h"
#endif

namespace {

const char kUsage[] =
    "Usage: skittrax [OPTION]... [/nomin]\n"
    "Roaches that live on your desktop, hide under your windows, scatter when you\n"
    "move one, wander out now and then, and splat when you click them.\n"
    "\n"
    "With no mode, runs on the Wayland compositor named by $WAYLAND_DISPLAY when it\n"
    "is set, else on the X11 display named by $DISPLAY.\n"
    "\n"
    "Modes:\n"
    "  --script FILE         run on the simulated desktop, driven by the scenario in\n"
    "                        FILE ('-' for standard input); prints JSON lines\n"
    "  --record FILE.gif     record the built-in demo on the simulated desktop as an\n"
    "                        animated GIF; needs no display, and never reads or\n"
    "                        writes your settings\n"
    "  --playground [WxH]    show the simulated desktop in an X11 window (640x480)\n"
    "  --autostart on|off    start SkitTrax when you log in, or no longer: writes or\n"
    "                        removes $XDG_CONFIG_HOME/autostart/skittrax.desktop;\n"
    "                        /nomin, --config-dir and --scale given with 'on' are\n"
    "                        kept for the start at login\n"
    "\n"
    "Options:\n"
    "  --wayland             run on the Wayland compositor ($WAYLAND_DISPLAY); it must\n"
    "                        offer a layer shell and tell where its windows are (sway)\n"
    "  --x11                 run on the X11 display ($DISPLAY), even where that is\n"
    "                        XWayland (there roaches run over every window)\n"
    "  --seconds N           length of the recorded demo in desktop seconds (30)\n"
    "  --scale N             show each pixel as N x N (1 to 4): on the X11 desktop and\n"
    "                        in the playground by default as the screen's resolution\n"
    "                        asks (2 from 192 dpi), in a recorded demo 1\n"
    "  --config-dir DIR      keep SKITTRAX.INI in DIR instead of\n"
    "                        $XDG_CONFIG_HOME/skittrax (~/.config/skittrax)\n"
    "  --nomin, /nomin       do not minimize the other windows at start (any case)\n"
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
    "rescatters roaches and opens Options and About.\n"
    "\n"
    "Exit status:\n"
    "  0  SkitTrax ran and ended (by its menu, a signal, or a lost X connection),\n"
    "     or another copy already runs on the display; the scenario or the demo ran\n"
    "     to its end; --help and --version\n"
    "  1  no X display could be opened; the Wayland compositor cannot show roaches\n"
    "     below its windows, or the X display is XWayland without --x11; the demo GIF could not be written;\n"
    "     --autostart could not write or remove its entry\n"
    "  2  a bad command line; a script that cannot be read, a bad scenario line or\n"
    "     a scenario command that could not be carried out\n";

struct Args {
    std::string mode;  // "", "script", "record", "playground", "autostart"
    std::string file;
    std::string size;
    int seconds = 30;
    std::optional<int> scale;
    std::optional<std::string> configDir;
    std::string desktop;  // "x11", "wayland", or "" to choose by the environment
    bool noMin = false;  // --nomin or /nomin, once or more
};

[[noreturn]] void Fail(const std::string& why,
                       const std::string& hint = "Try 'skittrax --help' for more information.") {
    std::fprintf(stderr, "skittrax: %s\n%s\n", why.c_str(), hint.c_str());
    std::exit(2);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Anything that is not an option is refused: on the real desktop a typo such as "nomin" or
// "-nomin" would otherwise minimize every window.  The hint names the option it resembles.
[[noreturn]] void Unknown(const std::string& s) {
    static const char* const kOptions[] = {"help",       "version",    "script",
                                           "record",     "seconds",    "scale",
                                           "config-dir", "playground", "autostart",
                                           "x11",        "wayland"};
    std::string word = Lower(s);
    word.erase(0, word.find_first_not_of("-/"));
    if (word == "nomin")
        Fail("unknown argument '" + s + "'", "Did you mean '/nomin' or '--nomin'?");
    for (const char* o : kOptions)
        if (word == o)
            Fail("unknown argument '" + s + "'", std::string("Did you mean '--") + o + "'?");
    Fail("unknown argument '" + s + "'");
}

void SetMode(Args& a, const std::string& mode) {
    if (!a.mode.empty())
        Fail("--" + a.mode + " and --" + mode + " are two modes; give one of them");
    a.mode = mode;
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
            SetMode(a, "script");
            a.file = value("a file");
        } else if (s == "--record") {
            SetMode(a, "record");
            a.file = value("a file");
            if (a.file.empty()) Fail("--record needs a file name, such as demo.gif");
        } else if (s == "--playground") {
            SetMode(a, "playground");
            if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '/') a.size = argv[++i];
        } else if (s == "--autostart") {
            SetMode(a, "autostart");
            a.file = value("on or off");
            if (a.file != "on" && a.file != "off") Fail("--autostart takes on or off");
        } else if (s == "--seconds") {
            std::string v = value("a number");
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 3600) Fail("--seconds takes 1 to 3600");
            a.seconds = static_cast<int>(n);
        } else if (s == "--scale") {
            std::string v = value("a number");
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || !end || *end || n < 1 || n > 4) Fail("--scale takes 1 to 4");
            a.scale = static_cast<int>(n);
        } else if (s == "--x11" || s == "--wayland") {
            std::string d = s.substr(2);
            if (!a.desktop.empty() && a.desktop != d)
                Fail("--x11 and --wayland are two desktops; give one of them");
            a.desktop = d;
        } else if (s == "--config-dir") {
            a.configDir = value("a folder");
        } else if (s == "--nomin" || Lower(s) == "/nomin") {
            a.noMin = true;
        } else {
            Unknown(s);
        }
    }
    return a;
}

int RunScript(const Args& a) {
    std::stringstream text;
    if (a.file == "-") {
        text << std::cin.rdbuf();
    } else {
        std::error_code ec;
        if (std::filesystem::is_directory(a.file, ec))
            Fail("cannot read script '" + a.file + "': it is a folder");
        std::ifstream f(a.file, std::ios::binary);
        if (!f) Fail("cannot read script '" + a.file + "': " + std::strerror(errno));
        text << f.rdbuf();
        if (f.bad()) Fail("cannot read script '" + a.file + "': " + std::strerror(errno));
    }
    platform::sim::ScenarioOptions opt;
    opt.configDir = a.configDir;
    platform::sim::Scenario scenario(SkitTraxProgram(), opt);
    return scenario.run(text.str());
}

// The options that still mean something when the desktop starts the program at login, in
// the form the entry keeps them.  The folder is made absolute: the login starts the program
// in the home folder, not where this command was typed.
int SetAutostart(const Args& a) {
    std::vector<std::string> options;
    if (a.noMin) options.push_back("/nomin");
    if (a.configDir && !a.configDir->empty()) {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::absolute(*a.configDir, ec);
        if (ec) {
            std::fprintf(stderr, "skittrax: cannot tell where '%s' lies: %s\n",
                         a.configDir->c_str(), ec.message().c_str());
            return 1;
        }
        options.insert(options.end(), {"--config-dir", folder.lexically_normal().string()});
    }
    if (a.scale) options.insert(options.end(), {"--scale", std::to_string(*a.scale)});
    return packaging::SetAutostart(a.file == "on", options);
}

int RecordDemo(const Args& a) {
    const std::string& f = a.file;
    if (f.size() < 4 || Lower(f.substr(f.size() - 4)) != ".gif")
        std::fprintf(
            stderr, "skittrax: warning: '%s' does not end in .gif; it will be a GIF all the same\n",
            f.c_str());
    return platform::sim::RecordDemo(SkitTraxProgram(), f, a.seconds, a.scale.value_or(1));
}

}  // namespace

int main(int argc, char** argv) {
    Args a = Parse(argc, argv);
    if (a.mode == "script") return RunScript(a);
    if (a.mode == "autostart") return SetAutostart(a);
    if (a.mode == "record") return RecordDemo(a);
    const std::string commandLine = a.noMin ? "/NOMIN" : "";
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const bool wayland = a.mode.empty() && (a.desktop == "wayland" ||
                                            (a.desktop.empty() && waylandDisplay && *waylandDisplay));
#ifdef SKITTRAX_HAVE_WAYLAND
    if (wayland)
        return platform::wayland::RunOnWayland(SkitTraxProgram(), commandLine, a.configDir, a.scale);
#else
    if (wayland && a.desktop == "wayland") Fail("this build has no Wayland support");
#endif
#ifdef SKITTRAX_HAVE_X11
    if (a.mode == "playground")
        return platform::x11::RunPlayground(SkitTraxProgram(), a.size, a.configDir, a.scale);
    return platform::x11::RunOnDisplay(SkitTraxProgram(), commandLine, a.configDir, a.scale,
                                       a.desktop == "x11");
#else
    Fail("this build has no X11 support; try --record or --script");
#endif
}
