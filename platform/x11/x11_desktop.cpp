#include "platform/x11/x11_desktop.h"

#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "platform/core/desktop_events.h"
#include "platform/core/ticks.h"

namespace platform::x11 {

namespace {

// A manager that keeps putting another window below the sprites would
// otherwise make us fight it at full speed.
constexpr std::int32_t kLowerEveryMs = 250;

// While roaches run, the connection that follows the window tree is read
// at least this often (when a timer brings a wake-up sooner, then): a
// window moved off a hidden roach startles it at most this much later.
constexpr std::int32_t kWatchLatencyMs = 100;

nlohmann::ordered_json RectJson(const gfx::Rect& r) {
    return nlohmann::ordered_json::array({r.left, r.top, r.right, r.bottom});
}

}  // namespace

X11Desktop::X11Desktop(Connection& conn, Connection& watch, InstanceLock& lock, EndSignals& signals,
                       Scale scale, std::string mainClass, std::vector<std::string> unseenClasses,
                       Trace* trace)
    : conn_(conn),
      watch_(watch),
      lock_(lock),
      signals_(signals),
      scale_(scale),
      trace_(trace),
      width_(scale.down(DisplayWidth(conn.display(), conn.screen()))),
      height_(scale.down(DisplayHeight(conn.display(), conn.screen()))),
      writer_(conn),
      layer_(
          conn, writer_, scale, width_, height_, [this](XWindow w) { ours_.addSprite(w); },
          [this](const gfx::Rect& r) {
              if (trace_ && trace_->wants("erased")) this->trace("erased", {{"rect", RectJson(r)}});
          }),
      mirror_(watch, ours_, scale),
      own_(
          conn, writer_, scale, ours_, mirror_, std::move(unseenClasses),
          [this](const char* event, nlohmann::ordered_json fields) {
              this->trace(event, std::move(fields));
          },
          [this] { return now(); }),
      end_(std::move(mainClass)) {
    ours_.addOther(lock.window());
}

// The layer asks where its windows belong only when it makes one.
int X11Desktop::pushSprites() {
    return layer_.push([this] { return mirror_.spritePlace(); });
}

void X11Desktop::start() {
    // A crowded desktop takes a while to read: a signal cuts that short.
    mirror_.start([this] { return signals_.endWaiting(); });
    if (conn_.randrEventBase() >= 0)
        XRRSelectInput(conn_.display(), conn_.root(), RRScreenChangeNotifyMask);
    pushSprites();
    XFlush(conn_.display());
    XFlush(watch_.display());
    trace("start", {{"screen", {width_, height_}},
                    {"scale", scale_.factor()},
                    {"wm", mirror_.wmPresent()},
                    {"pid", static_cast<long>(getpid())}});
    readMonitors();
}

void X11Desktop::finish() {
    pushSprites();
    if (connected()) {
        XSync(watch_.display(), False);
        XSync(conn_.display(), False);
    }
}

bool X11Desktop::connected() const {
    return conn_.alive() && watch_.alive();
}

void X11Desktop::trace(const char* event, nlohmann::ordered_json fields) {
    if (trace_) trace_->write(event, std::move(fields));
}

// ---- the clock

namespace {

std::int64_t RealMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::uint32_t X11Desktop::now() {
    return static_cast<std::uint32_t>(RealMs());
}

std::uint32_t X11Desktop::timerDue(std::uint32_t now, std::uint32_t interval) {
    return TimerDueOnGrid(now, interval);
}

std::int64_t X11Desktop::timeSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// ---- waiting

// Sends what changed, then handles what arrived; only when nothing did does
// it sleep.  XPending both sends our requests and reads without blocking,
// so a step costs one send, one read and one wait.
bool X11Desktop::idle(std::optional<std::uint32_t> deadline) {
    if (end_.now()) return false;
    if (connected()) {
        if (own_.push()) stackingChanged_ = true;
        if (stackingChanged_) keepSpritesInPlace();
        if (pushSprites() > 0) echoesDue_ = true;
    }
    if (mark_ != Mark::Unasked && answerMark()) return !end_.now();
    bool any = handlePending();
    if (!connected()) {
        // No server to wait for: end with the teardown, and only once.
        if (end_.requested()) return false;
        trace("lost");
        requestEnd();
        return !end_.now();
    }
    if (any) return !end_.now();  // what the events changed goes out on the next call
    if (auto own = own_.wakeAt(); own && (!deadline || TickDiff(*own, *deadline) < 0))
        deadline = own;
    if (stackingChanged_) {
        // Lowering the layer waits for its turn: wake up then.
        std::uint32_t turn = lastLowered_ + kLowerEveryMs;
        if (!deadline || TickDiff(turn, *deadline) < 0) deadline = turn;
    }
    if (trace_) trace_->beforeSleep(deadline, now());
    wait(deadline);
    return !end_.now();
}

// Handles every event already received.  Returns whether there was any.
// The window tree's connection is read once a wake-up (every time while a
// menu or a move has the pointer, and at least every kWatchLatencyMs while
// events keep the loop from sleeping): each read there brings back the
// echoes of the moves just sent, and reading again for those would cost a
// round of failed reads and another pass of the loop.
bool X11Desktop::handlePending() {
    bool any = false;
    std::uint32_t t = now();
    if (watchDue_ || own_.busy() || TickDiff(t, watchRead_) >= kWatchLatencyMs) {
        watchDue_ = false;
        watchRead_ = t;
        any = DrainEvents(watch_, [this](XEvent& e) { dispatch(e); });
        // What the tree's changes make the program do goes out on the next
        // pass, which comes at once: the main connection is sent to and
        // read then, once for both (but every pass while a menu or a move
        // waits for its input there).
        if (any && !own_.busy()) return true;
    }
    any = DrainEvents(conn_, [this](XEvent& e) { dispatch(e); }) || any;
    own_.flushMotion();
    return any;
}

// Every move of a sprite window comes back from the server as a configure
// notice to whoever follows the root's children, and waking for those alone
// would double the wake-ups of running roaches.  So the window tree is
// followed on a connection of its own (watch_), which is left alone after a
// batch of moves and while a timer is due within kWatchLatencyMs anyway:
// what arrived there is read on that wake-up.  Presses on the sprites and
// everything for our own windows come on the main connection, which is
// always listened to.
void X11Desktop::wait(std::optional<std::uint32_t> deadline) {
    watchDue_ = true;
    std::optional<int> until = PollTimeout(deadline, now());
    if (!until) return;
    int timeout = *until;
    bool readWatch = own_.busy() || (!echoesDue_ && (timeout < 0 || timeout > kWatchLatencyMs));
    if (!readWatch && (timeout < 0 || timeout > kWatchLatencyMs)) timeout = kWatchLatencyMs;
    echoesDue_ = false;
    std::array<pollfd, 3> fds{
        {{signals_.fd(), POLLIN, 0}, {conn_.fd(), POLLIN, 0}, {watch_.fd(), POLLIN, 0}}};
    int ready = WaitReadable(fds.data(), readWatch ? 3 : 2, timeout);
    if (timeout != 0 && trace_) trace_->count("wake");
    if (ready <= 0) return;
    if (fds[0].revents & POLLIN) {
        if (int s = signals_.take(); s == SIGUSR1) {
            mark_ = Mark::Asked;
        } else if (s) {
            trace("signal", {{"signal", s}});
            requestEnd();
        }
    }
}

// A mark in the trace (asked for with SIGUSR1) follows every X event the
// server sent before it was asked for, and what those made the program do:
// the events are read now, after a round trip on both connections, and the
// mark goes out on the next call, when the program's queue has run dry
// again and its changes went out.  Returns whether it read the events.
bool X11Desktop::answerMark() {
    if (mark_ == Mark::Answered) {
        mark_ = Mark::Unasked;
        if (trace_) trace_->mark();
        return false;
    }
    if (connected()) {
        XSync(watch_.display(), False);
        XSync(conn_.display(), False);
        DrainEvents(watch_, [this](XEvent& e) { dispatch(e); });
        DrainEvents(conn_, [this](XEvent& e) { dispatch(e); });
        own_.flushMotion();
    }
    mark_ = Mark::Answered;
    return true;
}

void X11Desktop::requestEnd() {
    end_.request();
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
        // Keeps Xlib's idea of the screen right; the size itself is taken
        // from the root's configure notice, which comes in order with the
        // rest of the window tree.
        XRRUpdateConfiguration(&e);
        own_.screenLayoutChanging();
        // A new size is followed by that notice, which reads the monitors
        // after the core has the size; the same size may be a change of
        // monitors alone.
        const auto& change = reinterpret_cast<const XRRScreenChangeNotifyEvent&>(e);
        if (scale_.down(change.width) == width_ && scale_.down(change.height) == height_)
            readMonitors();
    }
}

// A press on a sprite is a press on the desktop, as far as the program can
// tell; the desktop's position is the screen's, so the point is too (in the
// program's pixels).
void X11Desktop::onButton(XEvent& e) {
    const XButtonEvent& b = e.xbutton;
    if (!ours_.isSprite(b.window)) return;
    trace("press", {{"button", b.button},
                    {"x", scale_.down(b.x_root)},
                    {"y", scale_.down(b.y_root)},
                    {"up", e.type == ButtonRelease}});
    own_.desktopButton(b, GetDesktopWindow());
}

void X11Desktop::onCreate(XEvent& e) {
    mirror_.created(e.xcreatewindow);
    stackingChanged_ = true;
}

void X11Desktop::onDestroy(XEvent& e) {
    mirror_.destroyed(e.xdestroywindow);
    // Only another client destroys the lock's window: a second copy could
    // start while the selection has no owner.
    if (lock_.windowGoneBy(e.xdestroywindow)) {
        if (!lock_.claimAgain()) {
            if (connected()) requestEnd();  // else idle() tells of the lost server
            return;
        }
        ours_.addOther(lock_.window());
        trace("lock-claimed", {{"window", lock_.window()}});
    }
}

void X11Desktop::onMap(XEvent& e) {
    mirror_.mapped(e.xmap);
    // A sprite window mapped where it already lay in the stack (most steps
    // in a new heading map one) cannot have put the sprites out of place.
    if (!ours_.isSprite(e.xmap.window)) stackingChanged_ = true;
}

void X11Desktop::onUnmap(XEvent& e) {
    mirror_.unmapped(e.xunmap);
}

void X11Desktop::onConfigure(XEvent& e) {
    const XConfigureEvent& c = e.xconfigure;
    if (c.window == conn_.root()) {
        // A change of monitors alone (xrandr --setmonitor) comes as a
        // configure notice of the same size.
        own_.screenLayoutChanging();
        resizeScreen(scale_.down(c.width), scale_.down(c.height));
        return readMonitors();
    }
    if (mirror_.configured(c)) stackingChanged_ = true;
    own_.rootChildMoved(c.window);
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

// ---- the sprites' place

void X11Desktop::keepSpritesInPlace() {
    if (!mirror_.spritesMisplaced()) {
        stackingChanged_ = false;
        return;
    }
    std::uint32_t t = now();
    if (lastLowered_ && TickDiff(t, lastLowered_) < kLowerEveryMs) return;  // try again later
    stackingChanged_ = false;
    lastLowered_ = t;
    layer_.restack(mirror_.spritePlace());
    trace("lowered");
}

// The layer follows the screen (its size in the program's pixels) before
// the core hears of it: the core repaints the uncovered desktop at once.
void X11Desktop::resizeScreen(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    layer_.resize(width, height);
    ScreenSizeChanged(width, height);
    trace("resize", {{"screen", {width, height}}});
}

// The core hears of the monitors only when they changed; the screen's new
// size, if any, it has heard of already.
void X11Desktop::readMonitors() {
    Monitors now = ReadMonitors(conn_, scale_);
    if (now == monitors_) return;
    monitors_ = now;
    MonitorsChanged(monitors_.rects, monitors_.primary);
    for (std::size_t i = 0; i < monitors_.rects.size(); ++i)
        trace("monitor", {{"rect", RectJson(monitors_.rects[i])},
                          {"primary", static_cast<int>(i) == monitors_.primary}});
}

// ---- the core's requests

DrawTarget X11Desktop::target(HWND topLevel) {
    if (topLevel == GetDesktopWindow()) return {&layer_.surface(), 0, 0};
    return own_.target(topLevel);
}

void X11Desktop::flushed(HWND topLevel, const gfx::Region& screenArea) {
    if (topLevel != GetDesktopWindow()) return own_.flushed(topLevel, screenArea);
    layer_.changed(sprites_.changed(screenArea));
}

void X11Desktop::windowChanged(HWND hwnd) {
    own_.changed(hwnd);
    if (!IsWindow(hwnd)) {
        if (traced_.erase(hwnd)) trace("window", {{"handle", hwnd}, {"gone", true}});
        return;
    }
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    if (!w || !trace_) return;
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
    return connected() && mirror_.minimize(hwnd);
}

void X11Desktop::beep() {
    if (conn_.alive()) XBell(conn_.display(), 0);
    trace("beep");
}

void X11Desktop::spriteDrawn(HICON icon, const gfx::Icon& picture, int x, int y) {
    gfx::Rect r{x, y, x + picture.width, y + picture.height};
    layer_.spriteDrawn(r, &picture);
    sprites_.drawn(r);
    ++draws_;
    if (trace_ && trace_->wants("draw"))
        trace("draw", {{"icon", IconName(icon)}, {"x", x}, {"y", y}});
}

void X11Desktop::Sink::minimized(HWND hwnd) {
    d_.trace("minimize", {{"title", WindowTitle(hwnd)}});
}

}  // namespace platform::x11
