// Running the program on the user's X display.
//
// The order matters: the signal watch first, so that Ctrl+C, SIGTERM or
// SIGHUP at any moment from here on ends the program through its teardown;
// then the connection, then the instance lock (a second copy runs the
// program's entry with the first copy named as `previous`, which makes it
// return 0 at once, and touches nothing else), then the desktop (a second
// connection for the window tree, the sprite layer, the mirror, our own
// windows) and the layer's context with its desktop window; start() reads
// the window tree into the mirror, and finally the program runs.  When it
// has ended, the last changes go out, and the sprite windows and our own
// windows go with the desktop, giving the whole screen back.
#include "platform/x11/x11_main.h"

#include <X11/extensions/Xrandr.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/core/context.h"
#include "platform/core/session.h"
#include "platform/sim/second_copy.h"
#include "platform/x11/x11_desktop.h"

namespace platform::x11 {

namespace {

constexpr HINSTANCE kInstance = 0x0100;
constexpr HINSTANCE kFirstCopy = 0x0080;  // the copy that holds the lock, as the second sees it

int Run(Connection& conn, EndSignals& signals, Trace* trace, const ProgramInfo& program,
        const std::string& commandLine, const std::optional<std::string>& configDir,
        std::optional<int> scale) {
    // A scale asked for that would leave too small a screen is a bad command
    // line, refused before anything is claimed or shown.
    if (scale) {
        Display* d = conn.display();
        const int width = DisplayWidth(d, conn.screen()), height = DisplayHeight(d, conn.screen());
        if (const int largest = LargestScaleFor(width, height); *scale > largest) {
            std::fprintf(stderr,
                         "skittrax: --scale %d would leave a %d x %d screen on this %d x %d "
                         "display, smaller than %d x %d\nThe largest scale that fits is %d: "
                         "try 'skittrax --scale %d'.\n",
                         *scale, width / *scale, height / *scale, width, height, kMinScreenWidth,
                         kMinScreenHeight, largest, largest);
            return 2;
        }
    }
    InstanceLock lock(conn);
    if (!lock.owned()) {
        int code = RunSecondCopy(program, commandLine, kInstance, kFirstCopy);
        if (trace) trace->write("second", {{"code", code}});
        std::fprintf(stderr, "skittrax: already running on display %s\n",
                     DisplayString(conn.display()));
        return code;
    }
    Connection watch;  // the window tree is followed on a connection of its own
    X11Desktop desktop(conn, watch, lock, signals, scale ? Scale(*scale) : DisplayScale(conn),
                       program.mainClass, program.unseenClasses, trace);
    Context c(desktop);
    c.events = &desktop.events();
    c.resources = program.resources;
    c.profile.configDir = configDir;
    ContextScope scope(c);
    InstallDesktopWindow(c);
    desktop.start();
    int code = RunProgram(program.entry, kInstance, 0, commandLine);
    desktop.finish();
    if (trace)
        trace->write("exit", {{"code", code},
                              {"xErrors", Connection::reportedErrors()},
                              {"draws", desktop.draws()}});
    return code;
}

// XWayland names itself by an extension of its own, XWAYLAND (from version
// 23.1), by its vendor string in some builds, and in every version by its
// RandR outputs, XWAYLAND0 and on (22.1 has only those: its vendor string is
// the X.Org Foundation's); any of them is enough.
bool IsXWayland(Connection& conn) {
    Display* d = conn.display();
    int opcode, event, error;
    if (XQueryExtension(d, "XWAYLAND", &opcode, &event, &error)) return true;
    const char* vendor = ServerVendor(d);
    if (vendor && std::strstr(vendor, "XWayland")) return true;
    if (conn.randrEventBase() < 0) return false;
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, conn.root());
    if (!res) return false;
    bool named = false;
    for (int i = 0; i < res->noutput && !named; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(d, res, res->outputs[i]);
        if (!info) continue;
        named = info->name && std::strncmp(info->name, "XWAYLAND", 8) == 0;
        XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(res);
    return named;
}

}  // namespace

int RunOnDisplay(const ProgramInfo& program, const std::string& commandLine,
                 const std::optional<std::string>& configDir, std::optional<int> scale,
                 bool forced) {
    // A write to a server that went away must fail like any lost
    // connection, not kill the program before its teardown.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        // While tracing, SIGUSR1 asks for a mark in the trace.
        EndSignals signals(Trace::Requested(Trace::kX11Variable)
                               ? std::initializer_list<int>{SIGUSR1}
                               : std::initializer_list<int>{});
        auto trace = Trace::FromEnvironment(
            Trace::kX11Variable);  // its file showing up tells the tests signals are watched
        Connection conn;
        if (!forced && IsXWayland(conn)) {
            std::fprintf(stderr,
                         "skittrax: this X display is XWayland: roaches would run over every "
                         "window and never hide under the compositor's own; 'skittrax --x11' "
                         "runs them anyway, or try 'skittrax --playground', or an X11 session\n");
            return 1;
        }
        return Run(conn, signals, trace.get(), program, commandLine, configDir, scale);
    } catch (const ConnectionLostError& e) {
        // Nothing of ours was shown yet: ending is all there is to do.
        std::fprintf(stderr, "skittrax: %s\n", e.what());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "skittrax: %s\nWithout an X display, 'skittrax --record demo.gif' records a "
                     "demo.\n",
                     e.what());
        return 1;
    }
}

}  // namespace platform::x11
