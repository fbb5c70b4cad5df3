// `skittrax --playground [WxH]`: the size is checked, the display opened,
// and the Playground (playground.h) runs the program until it ends.
#include "platform/x11/playground.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "platform/core/desktop_events.h"
#include "platform/core/session.h"
#include "platform/core/ticks.h"
#include "platform/gfx/png_io.h"
#include "platform/sim/playground_apps.h"
#include "platform/x11/x11_main.h"

namespace platform::x11 {

namespace {

constexpr HINSTANCE kInstance = 0x0100;
constexpr std::uint32_t kFrameMs = 33;  // about 30 pictures a second at most
// The playground's own windows are its cover: the program must not
// minimize them the moment it starts.
constexpr char kCommandLine[] = "/NOMIN";
constexpr char kTitle[] = "SkitTrax Playground";

// "WxH" with both sides 64 to 8192; empty is 640 x 480.
bool ParseSize(const std::string& text, int* width, int* height) {
    if (text.empty()) return true;
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    *width = w;
    *height = h;
    return true;
}

}  // namespace

Playground::Playground(Connection& conn, const ProgramInfo& program, int width, int height,
                       const std::optional<std::string>& configDir, Scale scale)
    : conn_(conn),
      program_(program),
      desk_(width, height),
      trace_(sim::PlaygroundTrace::FromEnvironment([this] { return desk_.now(); })),
      ctx_(desk_),
      scope_(ctx_),
      scale_(scale),
      window_(conn, width, height, kTitle, scale),
      end_(program.mainClass) {
    // The virtual clock starts at the milliseconds into the current second,
    // so the desktop's seconds turn when the real ones do.
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    start_ = std::chrono::steady_clock::now();
    startMs_ = static_cast<std::uint32_t>(t.tv_nsec / 1000000);
    desk_.setEpoch(t.tv_sec);
    desk_.setClock(startMs_);
    lastPresent_ = startMs_ - kFrameMs;
    if (const char* shot = std::getenv("SKITTRAX_PLAYGROUND_SHOT")) shotPath_ = shot;

    ctx_.resources = program_.resources;
    ctx_.profile.configDir = configDir;
    if (trace_) ctx_.events = &trace_->events();
    InstallDesktopWindow(ctx_);
    sim::CreatePlaygroundApps(width, height);
    desk_.setIdleHandler([this](std::optional<std::uint32_t> d) { return idle(d); });
    desk_.setBeepHandler([this] {
        if (!conn_.alive()) return;
        XBell(conn_.display(), 0);
        XFlush(conn_.display());
    });
}

Playground::~Playground() {
    desk_.setIdleHandler({});
}

int Playground::run() {
    if (program_.resetState) program_.resetState();
    int code = RunProgram(program_.entry, kInstance, 0, kCommandLine);
    if (trace_) trace_->write("exit", {{"code", code}});
    return code;
}

// The first time the program waits: the screen is complete, so show it and
// say that the playground is ready.
void Playground::begin() {
    begun_ = true;
    present();
    if (!trace_) return;
    trace_->write("start", {{"screen", {desk_.screenWidth(), desk_.screenHeight()}},
                            {"scale", scale_.factor()},
                            {"window", window_.id()},
                            {"pid", getpid()}});
    trace_->dump(program_);
}

std::uint32_t Playground::realNow() const {
    auto elapsed = std::chrono::steady_clock::now() - start_;
    return startMs_ + static_cast<std::uint32_t>(
                          std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void Playground::syncClock() {
    std::uint32_t real = realNow();
    if (TickDiff(real, desk_.now()) > 0) desk_.setClock(real);
}

void Playground::present() {
    presentDue_ = false;
    if (window_.present(desk_.screen()) > 0) lastPresent_ = desk_.now();
}

bool Playground::idle(std::optional<std::uint32_t> deadline) {
    presentDue_ = true;  // the program ran since the last call: the screen may have changed
    if (!begun_) begin();
    for (;;) {
        // Input takes the time it is handled at: double clicks are measured
        // with it.
        syncClock();
        bool any = takeEvents();
        if (takeSignals()) any = true;
        if (end_.now()) return false;
        if (any) return true;  // let the program have what came in
        std::uint32_t now = desk_.now();
        if (deadline && TickReached(now, *deadline)) return true;
        std::optional<std::uint32_t> wake = deadline;
        if (presentDue_) {
            std::uint32_t next = lastPresent_ + kFrameMs;
            if (TickReached(now, next))
                present();
            else if (!wake || TickReached(*wake, next))
                wake = next;
        }
        wait(wake);
    }
}

void Playground::wait(std::optional<std::uint32_t> wake) {
    std::optional<int> timeout = PollTimeout(wake, realNow());
    if (!timeout) return;
    if (conn_.alive()) XFlush(conn_.display());
    std::array<pollfd, 2> fds{{{signals_.fd(), POLLIN, 0}, {conn_.fd(), POLLIN, 0}}};
    // A lost connection reads as ready for ever: watch only the signals then.
    WaitReadable(fds.data(), conn_.alive() ? 2 : 1, *timeout);
}

// Handles every X event already received.  Returns whether there was any.
bool Playground::takeEvents() {
    bool any = DrainEvents(conn_, [this](XEvent& e) { dispatch(e); });
    input_.flushMotion();
    if (!conn_.alive() && !lost_) {
        // Nobody can see or drive the desktop any more: end at once, after
        // the teardown that Close starts.
        lost_ = true;
        requestEnd("lost");
        end_.endNow();
        any = true;
    }
    return any;
}

bool Playground::takeSignals() {
    bool any = false;
    while (int s = signals_.take()) {
        any = true;
        if (s == SIGUSR1) {
            if (trace_) trace_->dump(program_);
        } else if (s == SIGUSR2) {
            std::string error = shotPath_.empty() ? "SKITTRAX_PLAYGROUND_SHOT is not set" : "";
            if (error.empty()) gfx::writePng(desk_.screen(), shotPath_, &error);
            if (!error.empty()) std::fprintf(stderr, "skittrax: no picture: %s\n", error.c_str());
            if (trace_) trace_->write("shot", {{"file", shotPath_}, {"error", error}});
        } else {
            requestEnd("signal");
        }
    }
    return any;
}

// The first request chooses Close on the program's icon; a second one, or
// one with no program to close, ends every message loop.
void Playground::requestEnd(const char* why) {
    if (trace_) trace_->write("end", {{"why", why}});
    end_.request();
}

namespace {

// The display's own scale, unless the window would not fit on the screen.
Scale PlaygroundScale(const Connection& conn, int width, int height) {
    Display* d = conn.display();
    int n = DisplayScale(conn).factor();
    while (n > 1 && (width * n > DisplayWidth(d, conn.screen()) ||
                     height * n > DisplayHeight(d, conn.screen())))
        --n;
    return Scale(n);
}

}  // namespace

int RunPlayground(const ProgramInfo& program, const std::string& size,
                  const std::optional<std::string>& configDir, std::optional<int> scale) {
    int width = 640, height = 480;
    if (!ParseSize(size, &width, &height)) {
        std::fprintf(stderr,
                     "skittrax: --playground takes a size like 800x600, each side 64 to 8192\n");
        return 2;
    }
    try {
        Connection conn;
        Playground playground(conn, program, width, height, configDir,
                              scale ? Scale(*scale) : PlaygroundScale(conn, width, height));
        return playground.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skittrax: %s\n", e.what());
        return 1;
    }
}

}  // namespace platform::x11
