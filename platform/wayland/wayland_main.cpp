// Running the program on the user's Wayland compositor.
//
// The order follows the X11 desktop's: the signal watch first, so that
// Ctrl+C, SIGTERM or SIGHUP at any moment from here on ends the program
// through its teardown; then the connection and what the compositor must
// offer (a layer shell for the sprites, a window source for the windows that
// hide them: without either, one line says so and nothing is shown); then
// the instance lock; then the desktop and the layer's context with its
// desktop window; start() asks for the windows and shows the layer, and
// finally the program runs.
#include "platform/wayland/wayland_main.h"

#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "platform/core/context.h"
#include "platform/core/session.h"
#include "platform/core/signals.h"
#include "platform/core/trace.h"
#include "platform/sim/second_copy.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/instance_lock.h"
#include "platform/wayland/wayland_desktop.h"
#include "platform/wayland/window_source.h"

namespace platform::wayland {

namespace {

constexpr HINSTANCE kInstance = 0x0100;
constexpr HINSTANCE kFirstCopy = 0x0080;  // the copy that holds the lock, as the second sees it

// What the compositor lacks for roaches to hide under its windows; empty
// when nothing.
std::string Missing(const Connection& conn, std::unique_ptr<WindowSource>& source) {
    const Globals& g = conn.globals();
    if (!g.compositor || !g.shm) return "it offers no shared-memory surfaces";
    if (!g.layerShell) return "it offers no layer shell (zwlr_layer_shell_v1)";
    if (g.outputs.empty()) return "it shows no output";
    std::string missing;
    source = OpenWindowSource(missing);
    if (!source) return missing.empty() ? "it tells no client where its windows are" : missing;
    return {};
}

int Run(Connection& conn, EndSignals& signals, Trace* trace, std::unique_ptr<WindowSource> source,
        const ProgramInfo& program, const std::string& commandLine,
        const std::optional<std::string>& configDir, int scale) {
    InstanceLock lock;
    if (!lock.owned()) {
        int code = RunSecondCopy(program, commandLine, kInstance, kFirstCopy);
        std::fprintf(stderr, "skittrax: already running on this Wayland display\n");
        return code;
    }
    WaylandDesktop desktop(conn, signals, scale, program.mainClass, program.unseenClasses,
                           std::move(source), trace);
    Context c(desktop);
    c.resources = program.resources;
    c.profile.configDir = configDir;
    ContextScope scope(c);
    InstallDesktopWindow(c);
    desktop.start();
    int code = RunProgram(program.entry, kInstance, 0, commandLine);
    desktop.finish();
    if (trace) trace->write("exit", {{"code", code}, {"draws", desktop.draws()}});
    return code;
}

}  // namespace

int RunOnWayland(const ProgramInfo& program, const std::string& commandLine,
                 const std::optional<std::string>& configDir, std::optional<int> scale) {
    // A write to a compositor that went away must fail like any lost
    // connection, not kill the program before its teardown.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        EndSignals signals;
        auto trace = Trace::FromEnvironment(Trace::kWaylandVariable);
        Connection conn;
        std::unique_ptr<WindowSource> source;
        if (std::string missing = Missing(conn, source); !missing.empty()) {
            std::fprintf(stderr,
                         "skittrax: roaches cannot hide under this Wayland compositor's windows: "
                         "%s; try 'skittrax --playground', or log in to an X11 session\n",
                         missing.c_str());
            return 1;
        }
        return Run(conn, signals, trace.get(), std::move(source), program, commandLine, configDir,
                   scale.value_or(1));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skittrax: %s\n", e.what());
        return 1;
    }
}

}  // namespace platform::wayland
