#include "platform/x11/x11_desktop.h"

#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "platform/core/internal.h"

namespace platform::x11 {

namespace {

// A manager that keeps putting the layer back above another window would
// otherwise make us fight it at full speed.
constexpr std::uint32_t kLowerEveryMs = 250;

nlohmann::ordered_json RectJson(const gfx::Rect& r) {
    return nlohmann::ordered_json::array({r.left, r.top, r.right, r.bottom});
}

std::string IconName(HICON icon) {
    for (const auto& [name, handle] : ctx().iconHandles)
        if (handle == icon) return name;
    return {};
}

}  // namespace

X11Desktop::X11Desktop(Connection& conn, InstanceLock& lock, EndSignals& signals,
                       std::string mainClass, std::vector<std::string> unseenClasses, Trace* trace)
    : conn_(conn),
      lock_(lock),
      signals_(signals),
      mainClass_(std::move(mainClass)),
      trace_(trace),
      width_(DisplayWidth(conn.display(), conn.screen())),
      height_(DisplayHeight(conn.display(), conn.screen())),
      writer_(conn),
      layer_(conn, writer_, width_, height_,
             [this](const gfx::Rect& r) {
                 if (trace_ && trace_->wants("erased"))
                     this->trace("erased", {{"rect", RectJson(r)}});
             }),
      mirror_(conn),
      own_(conn, writer_, mirror_, std::move(unseenClasses),
           [this](const char* event, nlohmann::ordered_json fields) {
               this->trace(event, std::move(fields));
           }) {
    mirror_.addOurs(layer_.window());
    mirror_.addOurs(lock.window());
}

void X11Desktop::start() {
    mirror_.start();
    layer_.map(mirror_.wmPresent());
    if (conn_.randrEventBase() >= 0)
        XRRSelectInput(conn_.display(), conn_.root(), RRScreenChangeNotifyMask);
    layer_.push();
    XFlush(conn_.display());
    trace("start", {{"screen", {width_, height_}},
                    {"wm", mirror_.wmPresent()},
                    {"pid", static_cast<long>(getpid())}});
}

void X11Desktop::finish() {
    layer_.push();
    if (conn_.alive()) XSync(conn_.display(), False);
}

void X11Desktop::trace(const char* event, nlohmann::ordered_json fields) {
    if (trace_) trace_->write(event, std::move(fields));
}

// ---- the clock

namespace {

// Timers run on a tick, as they always did on the old system (whose tick was
// 55 ms): every timer due within the same tick fires in one wake-up, so ten
// running roaches cost two wake-ups per step interval instead of ten.  A
// tick of 50 ms divides the usual intervals, so they keep their length.
constexpr std::int64_t kTickMs = 50;

std::int64_t RealMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::uint32_t X11Desktop::now() {
    return static_cast<std::uint32_t>(RealMs() / kTickMs * kTickMs);
}

std::int64_t X11Desktop::timeSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// ---- waiting

// Sends what changed, then handles what arrived; only when nothing did does
// it sleep.  XPending both sends our requests and reads without blocking,
// so a step costs one send, one read and one wait.
bool X11Desktop::idle(std::optional<std::uint32_t> deadline) {
    if (endNow_) return false;
    if (conn_.alive()) {
        if (own_.push(mirror_.wmPresent())) layer_.lower(false);
        if (stackingChanged_) keepLayerBelow();
        layer_.push();
    }
    bool any = handlePending();
    if (!conn_.alive()) {
        // No server to wait for: end with the teardown, and only once.
        if (endRequested_) return false;
        trace("lost");
        requestEnd();
        return !endNow_;
    }
    if (any) return !endNow_;  // what the events changed goes out on the next call
    if (auto own = own_.wakeAt();
        own && (!deadline || static_cast<std::int32_t>(*own - *deadline) < 0))
        deadline = own;
    if (stackingChanged_) {
        // Lowering the layer waits for its turn: wake up then.
        std::uint32_t turn = lastLowered_ + kLowerEveryMs;
        if (!deadline || static_cast<std::int32_t>(turn - *deadline) < 0) deadline = turn;
    }
    if (trace_) trace_->flush(!deadline || static_cast<std::int32_t>(*deadline - now()) > 200);
    wait(deadline);
    return !endNow_;
}

// Handles every event already received.  Returns whether there was any.
bool X11Desktop::handlePending() {
    bool any = DrainEvents(conn_, [this](XEvent& e) { dispatch(e); });
    own_.flushMotion();
    return any;
}

void X11Desktop::wait(std::optional<std::uint32_t> deadline) {
    int timeout = -1;
    if (deadline) {
        // Sleep until the tick on which the clock reaches the deadline.
        std::int64_t real = RealMs();
        auto left = static_cast<std::int32_t>(*deadline - now());
        if (left <= 0) return;
        std::int64_t wake = real / kTickMs * kTickMs + (left + kTickMs - 1) / kTickMs * kTickMs;
        timeout = static_cast<int>(std::max<std::int64_t>(wake - real, 0));
    }
    std::array<pollfd, 2> fds{{{conn_.fd(), POLLIN, 0}, {signals_.fd(), POLLIN, 0}}};
    int ready = poll(fds.data(), fds.size(), timeout);
    if (timeout != 0 && trace_) trace_->count("wake");
    if (ready <= 0) return;
    if (fds[1].revents & POLLIN) {
        if (int s = signals_.take()) {
            trace("signal", {{"signal", s}});
            requestEnd();
        }
    }
}

void X11Desktop::requestEnd() {
    if (endRequested_) {
        endNow_ = true;  // asked twice: stop without waiting for the teardown
        return;
    }
    endRequested_ = true;
    Context& c = ctx();
    for (HWND t : c.topLevel) {
        Window& w = c.get(t);
        if (!w.foreign && upper(w.className) == upper(mainClass_)) {
            PostMessage(t, WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        }
    }
    endNow_ = true;
}

// ---- events

void X11Desktop::dispatch(XEvent& e) {
    if (own_.take(e)) return;
    using Handler = void (X11Desktop::*)(XEvent&);
    static constexpr std::array<Handler, LASTEvent> kHandlers = [] {
        std::array<Handler, LASTEvent> t{};
        t[ButtonPress] = &X11Desktop::onButton;
        t[ButtonRelease] = &X11Desktop::onButton;
        t[CreateNotify] = &X11Desktop::onCreate;
        t[DestroyNotify] = &X11Desktop::onDestroy;
        t[MapNotify] = &X11Desktop::onMap;
        t[UnmapNotify] = &X11Desktop::onUnmap;
        t[ConfigureNotify] = &X11Desktop::onConfigure;
        t[ReparentNotify] = &X11Desktop::onReparent;
        t[CirculateNotify] = &X11Desktop::onCirculate;
        t[PropertyNotify] = &X11Desktop::onProperty;
        t[FocusIn] = &X11Desktop::onFocus;
        t[FocusOut] = &X11Desktop::onFocus;
        t[SelectionClear] = &X11Desktop::onSelectionClear;
        return t;
    }();
    if (e.type >= 0 && e.type < LASTEvent) {
        if (Handler h = kHandlers[static_cast<std::size_t>(e.type)]) (this->*h)(e);
    } else if (conn_.randrEventBase() >= 0 &&
               e.type == conn_.randrEventBase() + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&e);
        resizeScreen(DisplayWidth(conn_.display(), conn_.screen()),
                     DisplayHeight(conn_.display(), conn_.screen()));
    }
}

// A press on a sprite is a press on the desktop, as far as the program can
// tell; the desktop's position is the screen's, so the point is too.
void X11Desktop::onButton(XEvent& e) {
    const XButtonEvent& b = e.xbutton;
    if (b.window != layer_.window()) return;
    trace(
        "press",
        {{"button", b.button}, {"x", b.x_root}, {"y", b.y_root}, {"up", e.type == ButtonRelease}});
    own_.desktopButton(b, ctx().desktopWindow);
}

void X11Desktop::onCreate(XEvent& e) {
    mirror_.created(e.xcreatewindow);
    stackingChanged_ = true;
}

void X11Desktop::onDestroy(XEvent& e) {
    mirror_.destroyed(e.xdestroywindow);
}

void X11Desktop::onMap(XEvent& e) {
    mirror_.mapped(e.xmap);
    stackingChanged_ = true;
}

void X11Desktop::onUnmap(XEvent& e) {
    mirror_.unmapped(e.xunmap);
}

void X11Desktop::onConfigure(XEvent& e) {
    const XConfigureEvent& c = e.xconfigure;
    if (c.window == conn_.root()) return resizeScreen(c.width, c.height);
    mirror_.configured(c);
    own_.rootChildMoved(c.window);
    stackingChanged_ = true;
}

void X11Desktop::onReparent(XEvent& e) {
    mirror_.reparented(e.xreparent);
    stackingChanged_ = true;
}

void X11Desktop::onCirculate(XEvent& e) {
    mirror_.circulated(e.xcirculate);
    stackingChanged_ = true;
}

void X11Desktop::onProperty(XEvent& e) {
    mirror_.propertyChanged(e.xproperty);
}

void X11Desktop::onFocus(XEvent&) {
    mirror_.focusChanged();
}

void X11Desktop::onSelectionClear(XEvent& e) {
    if (lock_.lostBy(e.xselectionclear)) requestEnd();
}

// ---- the layer's place

void X11Desktop::keepLayerBelow() {
    if (!mirror_.somethingBelow(layer_.window())) {
        stackingChanged_ = false;
        return;
    }
    std::uint32_t t = now();
    if (lastLowered_ && t - lastLowered_ < kLowerEveryMs) return;  // try again later
    stackingChanged_ = false;
    lastLowered_ = t;
    layer_.lower(mirror_.wmPresent());
    trace("lowered");
}

// The program read the screen's size once at start and keeps it; the layer
// follows the screen.
void X11Desktop::resizeScreen(int width, int height) {
    if (width == width_ && height == height_) return;
    ExposureGuard guard;
    width_ = width;
    height_ = height;
    layer_.resize(width, height);
    own_.screenResized();
    trace("resize", {{"screen", {width, height}}});
}

// ---- the core's requests

DrawTarget X11Desktop::target(HWND topLevel) {
    if (topLevel == ctx().desktopWindow) return {&layer_.surface(), 0, 0};
    return own_.target(topLevel);
}

// A DC from GetDC covers the whole visible desktop although only the
// sprites drawn through it changed; a paint's DC covers its update area,
// all of it erased.  So the sprites drawn since the last flush, when there
// are any, tell what changed: scanning the whole screen for every sprite
// would cost milliseconds a step.
void X11Desktop::flushed(HWND topLevel, const gfx::Region& screenArea) {
    if (topLevel != ctx().desktopWindow) return own_.flushed(topLevel, screenArea);
    if (drawnSinceFlush_.empty()) return layer_.changed(screenArea);
    gfx::Region area = screenArea;
    area.intersect(drawnSinceFlush_);
    layer_.changed(area);
    drawnSinceFlush_.clear();
}

void X11Desktop::windowChanged(HWND hwnd) {
    Context& c = ctx();
    own_.changed(hwnd);
    Window* w = c.find(hwnd);
    if (!w) {
        if (traced_.erase(hwnd)) trace("window", {{"handle", hwnd}, {"gone", true}});
        return;
    }
    if (w->foreign || w->parent || !trace_) return;
    auto [seen, fresh] = traced_.try_emplace(hwnd, w->rect, w->visible);
    if (!fresh && seen->second == std::pair(w->rect, w->visible)) return;
    seen->second = {w->rect, w->visible};
    if (!trace_->wants("window")) return;
    trace("window", {{"handle", hwnd},
                     {"class", w->className},
                     {"rect", RectJson(w->rect)},
                     {"visible", w->visible}});
}

bool X11Desktop::minimizeForeign(HWND hwnd) {
    return conn_.alive() && mirror_.minimize(hwnd);
}

void X11Desktop::beep() {
    if (conn_.alive()) XBell(conn_.display(), 0);
    trace("beep");
}

void X11Desktop::Sink::iconDrawn(HWND window, HICON icon, int x, int y) {
    if (window != ctx().desktopWindow) return;
    const gfx::Icon* picture = IconPicture(icon);
    if (!picture) return;
    gfx::Rect r{x, y, x + picture->width, y + picture->height};
    d_.layer_.spriteDrawn(r, picture);
    d_.drawnSinceFlush_.add(r);
    ++d_.draws_;
    if (d_.trace_ && d_.trace_->wants("draw"))
        d_.trace("draw", {{"icon", IconName(icon)}, {"x", x}, {"y", y}});
}

void X11Desktop::Sink::minimized(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    d_.trace("minimize", {{"title", w ? w->title : std::string()}});
}

}  // namespace platform::x11
