// The playground: the simulated desktop with the program running on it,
// shown in an X window and driven by the real mouse, keyboard and clock.
//
// The program's message loop runs as on any simulated desktop.  When it
// runs dry it calls the desktop's idle hook, which is idle() here: it shows
// what changed on the screen (at most about 30 times a second), waits with
// poll() on the X connection and the signals until input comes or the next
// timer is due, turns X events into the layer's input (platform/core/input.h)
// and sets the virtual clock to the real milliseconds since the start, never
// backwards.  A window dragged by its caption moves right there, inside
// idle(), so the roaches see it move as the pointer does.
//
// Closing the X window, Ctrl+C, SIGTERM or SIGHUP choose Close on the
// program's icon and let its teardown run; asked twice, or when the server
// goes away, every message loop ends at once.  SIGUSR1 writes the state to
// the trace, SIGUSR2 the screen to the picture named by
// SKITTRAX_PLAYGROUND_SHOT.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/context.h"
#include "platform/sim/playground_trace.h"
#include "platform/sim/program_info.h"
#include "platform/sim/sim_desktop.h"
#include "platform/core/event_loop.h"
#include "platform/x11/playground_window.h"
#include "platform/core/signals.h"
#include "platform/x11/x11_input.h"

namespace platform::x11 {

class Playground {
public:
    // Opens the window and readies the desktop with its own windows;
    // throws std::runtime_error when the display cannot show it.
    // width x height: the simulated screen, shown scale times as large.
    Playground(Connection& conn, const ProgramInfo& program, int width, int height,
               const std::optional<std::string>& configDir, Scale scale = Scale());
    ~Playground();
    Playground(const Playground&) = delete;
    Playground& operator=(const Playground&) = delete;

    // Runs the program until it ends; returns its exit code.
    int run();

private:
    bool idle(std::optional<std::uint32_t> deadline);
    void begin();
    std::uint32_t realNow() const;
    void syncClock();
    void present();
    void wait(std::optional<std::uint32_t> wake);
    bool takeEvents();
    bool takeSignals();
    void requestEnd(const char* why);

    // X events (playground_input.cpp)
    void dispatch(XEvent& e);
    void onButton(XEvent& e);
    void onMotion(XEvent& e);
    void onKey(XEvent& e);
    void onExpose(XEvent& e);
    void onClientMessage(XEvent& e);
    void onDestroy(XEvent& e);
    void onFocusOut(XEvent& e);
    void onMapping(XEvent& e);

    Connection& conn_;
    ProgramInfo program_;
    EndSignals signals_{SIGUSR1, SIGUSR2};
    sim::SimDesktop desk_;
    std::unique_ptr<sim::PlaygroundTrace> trace_;
    Context ctx_;
    ContextScope scope_;
    Scale scale_;
    PlaygroundWindow window_;
    X11Input input_;
    std::string shotPath_;
    std::chrono::steady_clock::time_point start_;
    std::uint32_t startMs_ = 0;  // the clock's value at start_
    std::uint32_t lastPresent_ = 0;
    bool begun_ = false, presentDue_ = false, lost_ = false;
    EndRequest end_;
};

}  // namespace platform::x11
