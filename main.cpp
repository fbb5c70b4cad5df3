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
#include <algorithm>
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
    "Options (an option's value may also follow an '=': --scale=2):\n"
    "  --wayland             run on the Wayland compositor ($WAYLAND_DISPLAY); it must\n"
    "                        offer a layer shell and tell where its windows are (sway)\n"
    "  --x11                 run on the X11 display ($DISPLAY), even where that is\n"
    "                        XWayland (there roaches run over every window)\n"
    "  --seconds N           with --record: the demo's length in desktop seconds (30)\n"
    "  --scale N             show each pixel as N x N (1 to 4): on the X11 desktop and\n"
    "                        in the playground by default as the screen's resolution\n"
    "                        asks (2 from 192 dpi), in a recorded demo 1; on the X11\n"
    "                        desktop at most what leaves a 640x480 screen\n"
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
    "  skittrax --script " SKITTRAX_EXAMPLE_SCENARIO "\n"
    "                                    a scenario, printed as JSON lines\n"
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
    "  2  a bad command line, also a --scale too large for the screen; a script\n"
    "     that cannot be read, a bad scenario line or a scenario command that could\n"
    "     not be carried out\n";

struct Args {
    std::string mode;  // "", "script", "record", "playground", "autostart"
    std::string file;
    std::string size;
    int seconds = 30;
    bool secondsGiven = false;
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

void SetDesktop(Args& a, const std::string& desktop) {
    if (!a.desktop.empty() && a.desktop != desktop)
        Fail("--x11 and --wayland are two desktops; give one of them");
    a.desktop = desktop;
}

void SetMode(Args& a, const std::string& mode) {
    if (!a.mode.empty())
        Fail("--" + a.mode + " and --" + mode + " are two modes; give one of them");
    a.mode = mode;
}

// A whole number from lo to hi, or nothing.
std::optional<int> Number(const std::string& v, long lo, long hi) {
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || !end || *end || errno || n < lo || n > hi) return std::nullopt;
    return static_cast<int>(n);
}

// How an option takes its value: none (--nomin), always (--scale 2 or
// --scale=2), or only when one follows that is not another option
// (--playground, --playground 800x600).
enum class Takes { Nothing, Value, MaybeValue };

using Value = std::optional<std::string>;

struct Option {
    const char* name;   // after "--"
    const char* alias;  // another spelling of the whole argument, or nullptr
    Takes takes;
    const char* what;  // what the value is, for "needs ..."
    void (*apply)(Args&, const Value&);
};

// Every option, one row each.
const Option kOptions[] = {
    {"help", "-h", Takes::Nothing, nullptr,
     [](Args&, const Value&) {
         std::fputs(kUsage, stdout);
         std::exit(0);
     }},
    {"version", nullptr, Takes::Nothing, nullptr,
     [](Args&, const Value&) {
         std::printf("skittrax %s\n", SKITTRAX_VERSION);
         std::exit(0);
     }},
    {"script", nullptr, Takes::Value, "a file",
     [](Args& a, const Value& v) {
         SetMode(a, "script");
         a.file = *v;
     }},
    {"record", nullptr, Takes::Value, "a file",
     [](Args& a, const Value& v) {
         SetMode(a, "record");
         a.file = *v;
         if (a.file.empty()) Fail("--record needs a file name, such as demo.gif");
     }},
    {"playground", nullptr, Takes::MaybeValue, "a size",
     [](Args& a, const Value& v) {
         SetMode(a, "playground");
         if (v && v->empty()) Fail("--playground= needs a size, such as 800x600");
         a.size = v.value_or("");
     }},
    {"autostart", nullptr, Takes::Value, "on or off",
     [](Args& a, const Value& v) {
         SetMode(a, "autostart");
         a.file = *v;
         if (a.file != "on" && a.file != "off") Fail("--autostart takes on or off");
     }},
    {"seconds", nullptr, Takes::Value, "a number",
     [](Args& a, const Value& v) {
         auto n = Number(*v, 1, 3600);
         if (!n) Fail("--seconds takes 1 to 3600");
         a.seconds = *n;
         a.secondsGiven = true;
     }},
    {"scale", nullptr, Takes::Value, "a number",
     [](Args& a, const Value& v) {
         a.scale = Number(*v, 1, 4);
         if (!a.scale) Fail("--scale takes 1 to 4");
     }},
    {"config-dir", nullptr, Takes::Value, "a folder",
     [](Args& a, const Value& v) { a.configDir = *v; }},
    {"x11", nullptr, Takes::Nothing, nullptr, [](Args& a, const Value&) { SetDesktop(a, "x11"); }},
    {"wayland", nullptr, Takes::Nothing, nullptr,
     [](Args& a, const Value&) { SetDesktop(a, "wayland"); }},
    // /nomin is the switch the program's own command line knows, in any case.
    {"nomin", "/nomin", Takes::Nothing, nullptr, [](Args& a, const Value&) { a.noMin = true; }},
};

// A word as it is compared with the options' names: lower case, with no
// dashes or underscores ("--No_Min" is "nomin").
std::string Squashed(const std::string& s) {
    std::string out;
    for (char c : Lower(s))
        if (c != '-' && c != '_') out += c;
    return out;
}

// The edit distance, a swap of two neighbours counting as one edit.
std::size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The options an unknown argument was probably meant to be: the same name
// spelled otherwise (-record, /scale, --no-min); else the options whose
// names it begins (-n, --scal); else those within an edit or two
// (--recrod, --nomim).
std::vector<const Option*> NearMisses(const std::string& arg) {
    std::string word = arg.substr(0, arg.find('='));
    word.erase(0, word.find_first_not_of("-/"));
    word = Squashed(word);
    std::vector<const Option*> found;
    if (word.empty()) return found;
    for (const Option& o : kOptions)
        if (word == Squashed(o.name)) return {&o};
    for (const Option& o : kOptions)
        if (Squashed(o.name).starts_with(word)) found.push_back(&o);
    if (!found.empty()) return found;
    std::size_t best = 3;
    for (const Option& o : kOptions) {
        const std::string name = Squashed(o.name);
        const std::size_t allowed = name.size() >= 6 ? 2 : 1;
        const std::size_t d = Distance(word, name);
        if (d > allowed || d >= word.size() || d > best) continue;
        if (d < best) found.clear();
        best = d;
        found.push_back(&o);
    }
    return found;
}

// Anything that is not an option is refused: on the real desktop a typo such as "nomin" or
// "-nomin" would otherwise minimize every window.  The hint names the options it resembles.
[[noreturn]] void Unknown(const std::string& s) {
    std::vector<const Option*> near = NearMisses(s);
    if (near.empty()) Fail("unknown argument '" + s + "'");
    std::string hint = "Did you mean ";
    for (std::size_t i = 0; i < near.size(); ++i) {
        if (i > 0) hint += i + 1 == near.size() ? " or " : ", ";
        if (near[i]->alias && near[i]->alias[0] == '/')
            hint += std::string("'") + near[i]->alias + "' or ";
        hint += std::string("'--") + near[i]->name + "'";
    }
    Fail("unknown argument '" + s + "'", hint + "?");
}

const Option* Named(const std::string& name) {
    for (const Option& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

const Option* Aliased(const std::string& arg) {
    for (const Option& o : kOptions)
        if (o.alias && (o.alias[0] == '/' ? Lower(arg) == o.alias : arg == o.alias)) return &o;
    return nullptr;
}

Args Parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        if (const Option* o = Aliased(s)) {
            o->apply(a, std::nullopt);
            continue;
        }
        const std::size_t equals = s.find('=');
        const Option* o = s.starts_with("--") ? Named(s.substr(2, equals - 2)) : nullptr;
        if (!o) Unknown(s);
        const std::string option = "--" + std::string(o->name);
        Value value;
        if (equals != std::string::npos) {
            if (o->takes == Takes::Nothing) Fail("option '" + option + "' takes no value");
            value = s.substr(equals + 1);
        } else if (o->takes == Takes::Value) {
            if (i + 1 >= argc) Fail("option '" + option + "' needs " + o->what);
            value = argv[++i];
        } else if (o->takes == Takes::MaybeValue && i + 1 < argc && argv[i + 1][0] != '-' &&
                   argv[i + 1][0] != '/') {
            value = argv[++i];
        }
        o->apply(a, value);
    }
    if (a.secondsGiven && a.mode != "record")
        Fail("--seconds is the length of a recorded demo; it goes with --record");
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
