#include "platform/x11/own_windows.h"

#include <X11/Xatom.h>

#include <cctype>
#include <tuple>

#include "platform/core/desktop_events.h"
#include "platform/core/ticks.h"
#include "platform/gfx/text.h"
#include "platform/x11/keys.h"
#include "platform/x11/window_hints.h"

namespace platform::x11 {

namespace {

constexpr char kMenuClass[] = "#32768";
// A tray that takes longer than this to show the icon it was asked to dock
// (or has gone meanwhile) is given up on: the icon goes to the desktop.
constexpr std::uint32_t kDockWaitMs = 3000;

// Whether a window can be seen: it and every window it lies in are mapped.
// A tray can map the icon inside a panel that is itself hidden (a window
// manager's tray in a toolbar turned off), and nobody could click it there.
bool Viewable(const Connection& conn, XWindow w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(conn.display(), w, &a) && a.map_state == IsViewable;
}

nlohmann::ordered_json RectJson(const gfx::Rect& r) {
    return nlohmann::ordered_json::array({r.left, r.top, r.right, r.bottom});
}

const char* KindName(OwnWindow::Kind k) {
    switch (k) {
        case OwnWindow::Kind::DesktopIcon:
            return "icon";
        case OwnWindow::Kind::TrayIcon:
            return "tray";
        case OwnWindow::Kind::Menu:
            return "menu";
        case OwnWindow::Kind::Box:
            return "box";
    }
    return "";
}

std::optional<Button> ButtonOf(unsigned int button) {
    switch (button) {
        case Button1:
            return Button::Left;
        case Button2:
            return Button::Middle;
        case Button3:
            return Button::Right;
    }
    return std::nullopt;  // wheels and side buttons mean nothing here
}

// The window on the root that holds w (a few round trips: asked when an
// icon docks, never on a step).
XWindow RootChildOf(Display* d, XWindow w) {
    for (int depth = 0; depth < 16; ++depth) {
        XWindow root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
        if (children) XFree(children);
        if (!parent || parent == root) return w;
        w = parent;
    }
    return 0;
}

// The rows of a system menu that are grey, as shown (without the &).
nlohmann::ordered_json GreyedRows(HWND popup) {
    auto rows = nlohmann::ordered_json::array();
    for (const std::string& row : GreyedMenuRows(popup)) rows.push_back(gfx::stripMnemonic(row));
    return rows;
}

bool IsIcon(OwnWindow::Kind k) {
    return k == OwnWindow::Kind::DesktopIcon || k == OwnWindow::Kind::TrayIcon;
}

}  // namespace

OwnWindows::OwnWindows(const Connection& conn, PictureWriter& writer, Scale scale, OurWindows& ours,
                       const Mirror& mirror,
                       std::vector<std::string> unseenClasses, TraceFn trace, ClockFn clock)
    : conn_(conn),
      ours_(ours),
      mirror_(mirror),
      trace_(std::move(trace)),
      clock_(std::move(clock)),
      writer_(writer),
      scale_(scale),
      tray_(conn) {
    for (std::string name : unseenClasses) {
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        unseen_.push_back(std::move(name));
    }
}

// ---- which window is what

std::optional<OwnWindow::Kind> OwnWindows::kindOf(const OwnWindowView& w) {
    for (const std::string& name : unseen_)
        if (w.classKey == name) return std::nullopt;
    if (w.iconic) {
        if (!trayOwner_) trayOwner_ = conn_.alive() ? tray_.owner() : 0;
        return *trayOwner_ ? OwnWindow::Kind::TrayIcon : OwnWindow::Kind::DesktopIcon;
    }
    if (w.className == kMenuClass) return OwnWindow::Kind::Menu;
    return OwnWindow::Kind::Box;
}

// An icon on the desktop carries its title below it.
gfx::Rect OwnWindows::areaOf(const OwnWindowView& w, OwnWindow::Kind kind) const {
    return kind == OwnWindow::Kind::DesktopIcon ? w.area : w.rect;
}

// ---- the core's side

DrawTarget OwnWindows::target(HWND hwnd) {
    if (OwnWindow* x = ensure(hwnd)) return {&x->surface(), x->area().left, x->area().top};
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    if (!w) return {};
    gfx::Surface& s = scratch_[hwnd];
    if (s.width() != std::max(1, w->rect.width()) || s.height() != std::max(1, w->rect.height()))
        s = gfx::Surface(std::max(1, w->rect.width()), std::max(1, w->rect.height()));
    return {&s, w->rect.left, w->rect.top};
}

void OwnWindows::flushed(HWND hwnd, const gfx::Region& screenArea) {
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) it->second->changed(screenArea);
}

// The X window of a window of ours, made or moved to where the window is
// now; nullptr for a window that is not seen.
OwnWindow* OwnWindows::ensure(HWND hwnd) {
    if (!conn_.alive()) return nullptr;
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    std::optional<OwnWindow::Kind> kind = w ? kindOf(*w) : std::nullopt;
    if (!kind || w->rect.empty()) return nullptr;
    auto it = windows_.find(hwnd);
    if (it != windows_.end() && it->second->kind() != *kind) {
        drop(hwnd);
        it = windows_.end();
    }
    if (it == windows_.end()) return create(hwnd, *w, *kind);
    OwnWindow& x = *it->second;
    gfx::Rect area = areaOf(*w, *kind);
    if (area != x.area()) {
        x.place(area);
        if (*kind == OwnWindow::Kind::DesktopIcon) drawTitle(hwnd, x);
    }
    return &x;
}

OwnWindow* OwnWindows::create(HWND hwnd, const OwnWindowView& w, OwnWindow::Kind kind) {
    const Atoms& a = conn_.atoms();
    WindowHints hints;
    hints.title = w.title.empty() ? "SkitTrax" : std::string(w.title);
    switch (kind) {
        case OwnWindow::Kind::DesktopIcon:
            // An icon of the old desktop: below every window, on every
            // workspace, lying flat on the desktop as the roaches do.
            hints.states = {a.netWmStateBelow, a.netWmStateSticky, a.netWmStateSkipTaskbar,
                            a.netWmStateSkipPager};
            hints.allDesktops = true;
            hints.noShadow = true;
            break;
        case OwnWindow::Kind::Box:
            hints.takesFocus = true;
            hints.fixedSize = true;
            hints.closeRequest = true;
            hints.type = a.netWmWindowTypeDialog;
            if (w.systemModal) hints.states = {a.netWmStateAbove};
            break;
        case OwnWindow::Kind::TrayIcon:
            hints.fixedSize = true;
            break;
        case OwnWindow::Kind::Menu:
            break;
    }
    auto x = std::make_unique<OwnWindow>(conn_, writer_, scale_, kind, areaOf(w, kind), hints);
    OwnWindow* made = x.get();
    ours_.addShown(made->id(), hwnd);
    windows_[hwnd] = std::move(x);
    if (kind == OwnWindow::Kind::DesktopIcon) drawTitle(hwnd, *made);
    if (kind == OwnWindow::Kind::TrayIcon) {
        tray_.dock(made->id(), *trayOwner_);
        dockDeadline_ = clock_() + kDockWaitMs;
    }
    return made;
}

void OwnWindows::drawTitle(HWND hwnd, OwnWindow& x) {
    DrawIconTitleOf(hwnd, x.surface(), -x.area().left, -x.area().top);
    x.changed(gfx::Region(x.area()));
}

void OwnWindows::drop(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    if (grabbed_ == it->second->id()) ungrab();
    if (it->second->mapped()) traceHidden(hwnd, *it->second);
    ours_.dropShown(it->second->id());
    windows_.erase(it);
}

bool OwnWindows::push() {
    if (dockDeadline_ && TickReached(clock_(), *dockDeadline_)) {
        dockDeadline_.reset();
        if (!trayIconViewable()) {
            trace_("dock-failed", {});
            trayOwner_ = 0;  // until a tray announces itself
            redock();
        }
    }
    if (trayMoved_) {
        trayMoved_ = false;
        for (auto& [hwnd, x] : windows_)
            if (x->kind() == OwnWindow::Kind::TrayIcon) placeInTray(hwnd, *x);
    }
    bool lowered = false;
    for (HWND hwnd : std::exchange(dirty_, {})) lowered = sync(hwnd) || lowered;
    for (auto& [hwnd, x] : windows_) x->push();
    holdInput();
    return lowered;
}

// Returns whether an icon went to the bottom of the stack by itself.
bool OwnWindows::sync(HWND hwnd) {
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    if (!w) scratch_.erase(hwnd);
    if (!w || !kindOf(*w)) {
        drop(hwnd);
        return false;
    }
    auto it = windows_.find(hwnd);
    if (!w->visible || w->rect.empty()) {
        if (it == windows_.end()) return false;
        if (grabbed_ == it->second->id()) ungrab();
        if (it->second->mapped()) traceHidden(hwnd, *it->second);
        it->second->unmap();
        return false;
    }
    OwnWindow* x = ensure(hwnd);
    if (!x || x->mapped()) return false;
    x->map();
    if (x->kind() != OwnWindow::Kind::DesktopIcon || mirror_.wmPresent()) return false;
    // With no manager to keep it there, an icon goes to the bottom itself.
    XLowerWindow(conn_.display(), x->id());
    return true;
}

// ---- X events

bool OwnWindows::take(XEvent& e) {
    if (e.type == ClientMessage && e.xclient.window == conn_.root()) {
        if (!tray_.announces(e.xclient)) return false;
        trayOwner_ = static_cast<XWindow>(e.xclient.data.l[2]);
        trace_("tray", {{"owner", *trayOwner_}});
        redock();
        return true;
    }
    HWND hwnd = ours_.shown(e.xany.window);
    auto it = windows_.find(hwnd);
    if (!hwnd || it == windows_.end()) return false;
    OwnWindow& x = *it->second;
    switch (e.type) {
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
            onPointer(e, hwnd, x);
            break;
        case KeyPress:
        case KeyRelease:
            flushMotion();
            TakeKey(e.xkey, input_);
            break;
        case MapNotify:
        case UnmapNotify:
            onMapped(hwnd, x, e.type == MapNotify);
            break;
        case ConfigureNotify:
            if (x.kind() == OwnWindow::Kind::TrayIcon) onTrayGeometry(hwnd, x, e.xconfigure);
            if (x.kind() == OwnWindow::Kind::Box || x.kind() == OwnWindow::Kind::DesktopIcon)
                onMovedByManager(hwnd, x, e.xconfigure);
            break;
        case ReparentNotify:
            onReparent(hwnd, x, e.xreparent);
            break;
        case ClientMessage:
            onMessage(e.xclient, hwnd, x);
            break;
    }
    return true;
}

// The screen's coordinates, in the program's pixels, are the layer's; in a
// tray the icon is shown at the tray's size, so its window's own are
// scaled back.
void OwnWindows::onPointer(XEvent& e, HWND hwnd, OwnWindow& x) {
    bool tray = x.kind() == OwnWindow::Kind::TrayIcon;
    if (e.type == MotionNotify) {
        const XMotionEvent& m = e.xmotion;
        auto [sx, sy] = tray ? x.toScreen(m.x, m.y) : toLayer(m.x_root, m.y_root);
        motion_ = Motion{sx, sy, hwnd};
        return;
    }
    flushMotion();
    const XButtonEvent& be = e.xbutton;
    std::optional<Button> b = ButtonOf(be.button);
    if (!b) return;
    auto [sx, sy] = tray ? x.toScreen(be.x, be.y) : toLayer(be.x_root, be.y_root);
    if (e.type == ButtonPress) {
        input_.buttonDown(*b, sx, sy, hwnd);
    } else {
        input_.mouseMove(sx, sy, hwnd);
        input_.buttonUp(*b, sx, sy, hwnd);
    }
}

void OwnWindows::desktopButton(const XButtonEvent& b, HWND desktop) {
    flushMotion();
    std::optional<Button> button = ButtonOf(b.button);
    if (!button) return;
    auto [x, y] = toLayer(b.x_root, b.y_root);
    if (b.type == ButtonPress)
        input_.buttonDown(*button, x, y, desktop);
    else
        input_.buttonUp(*button, x, y, desktop);
}

std::pair<int, int> OwnWindows::toLayer(int rootX, int rootY) const {
    return {scale_.down(rootX), scale_.down(rootY)};
}

void OwnWindows::flushMotion() {
    if (!motion_) return;
    Motion m = *motion_;
    motion_.reset();
    input_.mouseMove(m.x, m.y, m.under);
}

void OwnWindows::onMapped(HWND hwnd, OwnWindow& x, bool mapped) {
    x.mappedIs(mapped);
    if (!mapped) {
        if (grabbed_ == x.id()) ungrab();
        return;
    }
    nlohmann::ordered_json shown{
        {"handle", hwnd},
        {"kind", KindName(x.kind())},
        {"title", WindowTitle(hwnd)},
        {"texts", WindowTexts(hwnd)},
        {"rect", RectJson(x.area())},
        {"window", x.id()}};
    if (x.kind() == OwnWindow::Kind::Menu) shown["greyed"] = GreyedRows(hwnd);
    trace_("shown", std::move(shown));
    if (x.kind() == OwnWindow::Kind::Box) {
        // The keyboard goes to the box, as it did when a box came up.
        if (mirror_.wmPresent())
            RequestActive(conn_, x.id());
        else
            XSetInputFocus(conn_.display(), x.id(), RevertToPointerRoot, CurrentTime);
    }
    holdInput();
    if (x.kind() == OwnWindow::Kind::TrayIcon) {
        if (Viewable(conn_, x.id())) dockDeadline_.reset();
        placeInTray(hwnd, x);
    }
}

bool OwnWindows::trayIconViewable() const {
    for (const auto& [hwnd, x] : windows_)
        if (x->kind() == OwnWindow::Kind::TrayIcon && x->mapped() && Viewable(conn_, x->id()))
            return true;
    return false;
}

void OwnWindows::traceHidden(HWND hwnd, const OwnWindow& x) {
    trace_("hidden", {{"handle", hwnd}, {"kind", KindName(x.kind())}});
}

void OwnWindows::onMessage(const XClientMessageEvent& e, HWND hwnd, OwnWindow& x) {
    const Atoms& a = conn_.atoms();
    if (x.kind() == OwnWindow::Kind::TrayIcon && tray_.embedded(e)) {
        trace_("docked", {{"handle", hwnd}});
        return;
    }
    // The manager's close (Alt+F4) is the box's own Close.
    if (e.message_type == a.wmProtocols && static_cast<Atom>(e.data.l[0]) == a.wmDeleteWindow)
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The tray sized the icon: the picture follows.
void OwnWindows::onTrayGeometry(HWND hwnd, OwnWindow& x, const XConfigureEvent& c) {
    x.resizeInTray(c.width, c.height);
    placeInTray(hwnd, x);
}

// Where the tray shows the icon is where the layer's table has it, so that
// its menu opens there and a roach hiding under it hides where it really
// is.  The tray's own window on the root is remembered: when it moves, so
// does the icon.
void OwnWindows::placeInTray(HWND hwnd, OwnWindow& x) {
    Display* d = conn_.display();
    int rx = 0, ry = 0;
    XWindow child = 0;
    if (!XTranslateCoordinates(d, x.id(), conn_.root(), 0, 0, &rx, &ry, &child)) return;
    trayTop_ = RootChildOf(d, x.id());
    std::tie(rx, ry) = toLayer(rx, ry);
    gfx::Rect r = IconShownAt(hwnd, rx, ry);
    if (r.empty()) return;
    x.place(r);
    trace_("tray-place", {{"handle", hwnd}, {"rect", RectJson(r)}});
}

bool OwnWindows::busy() const {
    if (grabbed_) return true;
    for (const auto& [hwnd, x] : windows_) {
        auto kind = x->kind();
        if (x->mapped() && (kind == OwnWindow::Kind::Menu || kind == OwnWindow::Kind::Box))
            return true;
    }
    return false;
}

void OwnWindows::rootChildMoved(XWindow w) {
    if (w && w == trayTop_) trayMoved_ = true;
}

// A manager that moves a box or the desktop icon (Alt+drag, or placing it
// itself) says where to, in screen coordinates, with a configure notice of
// its own making: the layer's table follows (an icon's X window starts at
// its title's left edge when the title is the wider).  The notices that
// answer our own moves come late during a drag and are not followed back.
void OwnWindows::onMovedByManager(HWND hwnd, OwnWindow& x, const XConfigureEvent& c) {
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    if (!c.send_event || !w || x.answersOwnMove(c.x, c.y)) return;
    auto [nx, ny] = toLayer(c.x, c.y);
    nx += w->rect.left - x.area().left;
    ny += w->rect.top - x.area().top;
    if (OwnWindowMoved(hwnd, nx, ny)) trace_("moved", {{"handle", hwnd}, {"x", nx}, {"y", ny}});
}

// A tray that goes away leaves the icon on the root: it goes back to the
// desktop, until a tray announces itself.
void OwnWindows::onReparent(HWND hwnd, OwnWindow& x, const XReparentEvent& r) {
    if (x.kind() == OwnWindow::Kind::DesktopIcon && r.parent != conn_.root()) {
        // A compositor that draws shadows looks for the opt-out on the
        // top-level window, which is now the manager's frame: mark that too.
        if (XWindow frame = RootChildOf(conn_.display(), r.parent))
            SetCardinalList(conn_, frame, conn_.atoms().comptonShadow, XA_CARDINAL, {0});
        return;
    }
    if (x.kind() != OwnWindow::Kind::TrayIcon) return;
    if (r.parent != conn_.root()) return placeInTray(hwnd, x);
    trace_("undocked", {{"handle", hwnd}});
    trayOwner_ = tray_.owner();
    redock();
}

// Every icon is made again, in the tray or on the desktop as it is now.
void OwnWindows::redock() {
    std::vector<HWND> icons;
    for (const auto& [hwnd, x] : windows_)
        if (IsIcon(x->kind())) icons.push_back(hwnd);
    for (HWND hwnd : icons) {
        drop(hwnd);
        ArrangeIconAgain(hwnd);
        ensure(hwnd);
        dirty_.insert(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

bool OwnWindows::userMovable(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() || it->second->kind() != OwnWindow::Kind::TrayIcon;
}

// The pointer and the keyboard follow the layer's capture: held for the
// window of ours that has it (a menu, an icon being moved) while it is
// shown and may take input, given back as soon as it has not (the menu
// closed, the move ended, a system-modal box came up and wants the keys).
void OwnWindows::holdInput() {
    if (!conn_.alive()) return;
    auto it = windows_.find(InputHolder());
    OwnWindow* holder = it != windows_.end() && it->second->mapped() &&
                                it->second->kind() != OwnWindow::Kind::TrayIcon
                            ? it->second.get()
                            : nullptr;
    if (grabbed_ && (!holder || holder->id() != grabbed_)) ungrab();
    if (holder && !grabbed_) grab(*holder);
}

void OwnWindows::grab(OwnWindow& x) {
    Display* d = conn_.display();
    constexpr unsigned kPointer = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    int p = XGrabPointer(d, x.id(), True, kPointer, GrabModeAsync, GrabModeAsync, None, None,
                         CurrentTime);
    int k = XGrabKeyboard(d, x.id(), True, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (p == GrabSuccess && k == GrabSuccess) {
        grabbed_ = x.id();
        trace_("grabbed", {{"kind", KindName(x.kind())}});
    } else {
        // Someone else holds it for a moment (a manager's click to focus):
        // the next push tries again.
        if (p == GrabSuccess) XUngrabPointer(d, CurrentTime);
        if (k == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
    }
}

void OwnWindows::ungrab() {
    if (!grabbed_) return;
    grabbed_ = 0;
    trace_("ungrabbed", {});
    if (!conn_.alive()) return;
    XUngrabPointer(conn_.display(), CurrentTime);
    XUngrabKeyboard(conn_.display(), CurrentTime);
}

}  // namespace platform::x11
