// The program's icon in a system tray: where the tray shows it, and back to
// the desktop when the tray goes (the docking state itself is Tray's).
#include <X11/Xatom.h>

#include <tuple>

#include "platform/core/desktop_events.h"
#include "platform/x11/own_windows.h"
#include "platform/x11/window_hints.h"

namespace platform::x11 {

namespace {

// Whether a window can be seen: it and every window it lies in are mapped.
// A tray can map the icon inside a panel that is itself hidden (a window
// manager's tray in a toolbar turned off), and nobody could click it there.
bool Viewable(const Connection& conn, XWindow w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(conn.display(), w, &a) && a.map_state == IsViewable;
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

}  // namespace

bool OwnWindows::trayIconViewable() const {
    for (const auto& [hwnd, x] : windows_)
        if (x->kind() == OwnWindow::Kind::TrayIcon && x->mapped() && Viewable(conn_, x->id()))
            return true;
    return false;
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
    tray_.heldIn(RootChildOf(d, x.id()));
    std::tie(rx, ry) = toLayer(rx, ry);
    gfx::Rect r = IconShownAt(hwnd, rx, ry);
    if (r.empty()) return;
    x.place(r);
    trace_("tray-place", {{"handle", hwnd}, {"rect", RectJson(r)}});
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
    tray_.left();
    redock();
}

void OwnWindows::onTrayIconMapped(HWND hwnd, OwnWindow& x) {
    if (Viewable(conn_, x.id())) tray_.dockAnswered();
    placeInTray(hwnd, x);
}

}  // namespace platform::x11
