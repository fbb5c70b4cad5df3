#include "platform/wayland/wayland_desktop.h"

#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/core/desktop_events.h"
#include "platform/core/ticks.h"

namespace platform::wayland {

WaylandDesktop::WaylandDesktop(Connection& conn, EndSignals& signals, int scale,
                               std::string mainClass, std::vector<std::string> unseenClasses,
                               std::unique_ptr<WindowSource> source, Trace* trace)
    : conn_(conn),
      signals_(signals),
      trace_(trace),
      scale_(scale),
      layer_(conn, map_, scale),
      seat_(conn, map_, [this](std::uint32_t serial) { own_.pressSerial(serial); }),
      own_(conn, map_, scale, std::move(unseenClasses)),
      keys_(*this, seat_.input()),
      toplevels_(conn),
      source_(std::move(source)),
      sync_(scale),
      end_(std::move(mainClass)) {
    conn_.onOutputsChanged([this] { outputsDirty_ = true; });
    seat_.setKeyboardSink(&keys_);
    seat_.onCaptionPress(
        [this](HWND hwnd, std::uint32_t serial) { own_.captionPressed(hwnd, serial); });
}

WaylandDesktop::~WaylandDesktop() {
    seat_.setKeyboardSink(nullptr);
    conn_.onOutputsChanged(nullptr);
}

void WaylandDesktop::start() {
    layer_.show();
    pollWindows();
    layer_.push(now());
    wl_display_flush(conn_.display());
    trace("start", {{"screen", {layer_.width(), layer_.height()}},
                    {"scale", scale_},
                    {"wm", true},
                    {"pid", static_cast<int>(getpid())}});
}

void WaylandDesktop::finish() {
    if (!connected()) return;
    layer_.push(now());
    wl_display_roundtrip(conn_.display());
}

bool WaylandDesktop::connected() const {
    return wl_display_get_error(conn_.display()) == 0;
}

void WaylandDesktop::requestEnd() {
    end_.request();
}

void WaylandDesktop::trace(const char* event, nlohmann::ordered_json fields) {
    if (trace_) trace_->write(event, std::move(fields));
}

// ---- the clock

std::uint32_t WaylandDesktop::now() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::int64_t WaylandDesktop::timeSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// ---- waiting

// Sends what changed, then handles what arrived; only when nothing did does
// it sleep.
bool WaylandDesktop::idle(std::optional<std::uint32_t> deadline) {
    if (end_.now()) return false;
    if (!connected()) {
        // No compositor to wait for: end with the teardown, and only once.
        if (end_.requested()) return false;
        sync_.clear();
        requestEnd();
        return !end_.now();
    }
    std::optional<std::uint32_t> again = layer_.push(now());
    if (dispatch()) return !end_.now();
    // A held key repeats on our clock: the compositor sends it once.
    Keyboard& keyboard = keys_.keyboard();
    if (std::optional<std::uint32_t> due = keyboard.repeatDue()) {
        if (TickReached(now(), *due)) {
            keyboard.repeat(now());
            return !end_.now();
        }
        if (!again || TickDiff(*due, *again) < 0) again = due;
    }  // what it changed goes out on the next call
    std::uint32_t t = now();
    if (pollNow_ || TickReached(t, nextPoll())) {
        pollNow_ = false;
        if (pollWindows()) return !end_.now();
    }
    std::uint32_t poll = nextPoll();
    if (!deadline || TickDiff(poll, *deadline) < 0) deadline = poll;
    if (again && TickDiff(*again, *deadline) < 0) deadline = again;
    wait(deadline);
    return !end_.now();
}

// Handles the events already read.  Returns whether any of them reached the
// layer (input, a new screen size).
bool WaylandDesktop::dispatch() {
    if (wl_display_dispatch_pending(conn_.display()) < 0) return true;
    seat_.flushMotion();
    toplevels_.drain();
    bool any = seat_.takeActivity();
    if (outputsDirty_) {
        outputsDirty_ = false;
        // Where several monitors reach the core, each output's place is told
        // here as well.
        if (layer_.outputsChanged()) {
            ScreenSizeChanged(layer_.width(), layer_.height());
            trace("resize", {{"screen", {layer_.width(), layer_.height()}}});
        }
        any = true;
    }
    return any;
}

// The window source is asked often while roaches are out and a window moved
// off one must startle it soon; while every roach hides, a moved window can
// only uncover one, and that may wait a little longer.
std::uint32_t WaylandDesktop::nextPoll() const {
    bool busy = layer_.anySprite() || TickDiff(polledAt_, drawnAt_) < kRestAfterMs;
    return polledAt_ + static_cast<std::uint32_t>(busy ? kPollBusyMs : kPollRestMs);
}

// Returns whether the windows changed.
bool WaylandDesktop::pollWindows() {
    polledAt_ = now();
    if (!source_) return false;
    if (trace_) trace_->count("poll");
    std::optional<WindowList> list = source_->windows();
    if (!list) {
        // The source's compositor is gone; the display will say so too.
        sync_.clear();
        source_.reset();
        return true;
    }
    sync_.apply(*list);
    placeOwnBoxes(*list);
    return true;
}

// A Wayland client cannot place its own toplevel windows and is not told
// where the compositor put them (or where the user dragged them): the
// source's list says, and the layer's table follows, so that roaches hide
// under a box where it is seen and its menus open beside it.
void WaylandDesktop::placeOwnBoxes(const WindowList& windows) {
    for (const SourceWindow& w : windows) {
        if (!w.ours) continue;
        HWND hwnd = own_.boxTitled(w.title);
        if (!hwnd) continue;
        int x = w.surface.left / scale_, y = w.surface.top / scale_;
        if (OwnWindowMoved(hwnd, x, y)) trace("moved", {{"handle", hwnd}, {"x", x}, {"y", y}});
    }
}

// Sleeps in poll() on the display, the window source and the signals, the
// way libwayland wants it: prepare to read (dispatching what another read
// queued), send, wait, then read or cancel.
void WaylandDesktop::wait(std::optional<std::uint32_t> deadline) {
    wl_display* d = conn_.display();
    while (wl_display_prepare_read(d) != 0)
        if (wl_display_dispatch_pending(d) < 0) return;
    if (seat_.takeActivity() || outputsDirty_) {
        wl_display_cancel_read(d);
        seat_.flushMotion();
        return;
    }
    // A full socket leaves the rest for the next wake-up.
    if (wl_display_flush(d) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(d);
        return;
    }
    std::optional<int> until = PollTimeout(deadline, now());
    int timeout = until ? *until : 0;
    if (trace_) trace_->beforeSleep(deadline, now());
    int sourceFd = source_ ? source_->fd() : -1;
    std::array<pollfd, 3> fds{
        {{signals_.fd(), POLLIN, 0}, {wl_display_get_fd(d), POLLIN, 0}, {sourceFd, POLLIN, 0}}};
    int ready = WaitReadable(fds.data(), sourceFd >= 0 ? 3 : 2, timeout);
    if (timeout != 0 && trace_) trace_->count("wake");
    if (ready > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
        wl_display_read_events(d);
    else
        wl_display_cancel_read(d);
    if (ready <= 0) return;
    if (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) {
        if (source_->readEvents()) pollNow_ = true;
    }
    if (fds[0].revents & POLLIN) {
        if (int s = signals_.take()) {
            trace("signal", {{"signal", s}});
            requestEnd();
        }
    }
}

// ---- the core's requests

DrawTarget WaylandDesktop::target(HWND topLevel) {
    if (topLevel == GetDesktopWindow()) return {&layer_.surface(), 0, 0};
    return own_.target(topLevel);
}

void WaylandDesktop::flushed(HWND topLevel, const gfx::Region& screenArea) {
    if (topLevel != GetDesktopWindow()) return own_.flushed(topLevel, screenArea);
    layer_.changed(sprites_.changed(screenArea));
}

void WaylandDesktop::spriteDrawn(HICON icon, const gfx::Icon& picture, int x, int y) {
    if (trace_ && trace_->wants("draw"))
        trace("draw", {{"icon", IconName(icon)}, {"x", x}, {"y", y}});
    gfx::Rect r{x, y, x + picture.width, y + picture.height};
    layer_.spriteDrawn(r);
    sprites_.drawn(r);
    drawnAt_ = now();
    ++draws_;
}

}  // namespace platform::wayland
