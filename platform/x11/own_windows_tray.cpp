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

struct Holder {
    XWindow rootChild = 0;  // the window on the root that holds w; 0: none found
    gfx::Rect shown;        // the part of w its ancestors leave in sight, in w's coordinates
};

// Where w lies: the root's child that holds it, and how much of it the
// windows it lies in show.  A tray may keep an icon at the size it asked for
// inside a panel lower than that, which shows only a band of it.  (A few
// round trips: asked when an icon docks or the tray resizes it, never on a
// step.)
Holder HolderOf(Display* d, XWindow w) {
    XWindow root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth)) return {};
    Holder h{0, {0, 0, static_cast<int>(width), static_cast<int>(height)}};
    int offsetX = 0, offsetY = 0;  // w's corner in the coordinates of the window looked at
    for (int level = 0; level < 16; ++level) {
        XWindow parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &n)) return {};
        if (children) XFree(children);
        if (!parent || parent == root) return {w, h.shown};
        offsetX += x + static_cast<int>(border);
        offsetY += y + static_cast<int>(border);
        w = parent;
        if (!XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth)) return {};
        h.shown = h.shown.intersect({-offsetX, -offsetY, static_cast<int>(width) - offsetX,
                                     static_cast<int>(height) - offsetY});
    }
    return {};
}

XWindow RootChildOf(Display* d, XWindow w) {
    return HolderOf(d, w).rootChild;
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

// Where the tray shows the icon's picture is where the layer's table has
// the icon, so that its menu opens there and a roach hiding under it hides
// where it really is.  The tray's own window on the root is remembered: when
// it moves, so does the icon.
void OwnWindows::placeInTray(HWND hwnd, OwnWindow& x) {
    Display* d = conn_.display();
    const Holder holder = HolderOf(d, x.id());
    if (!holder.shown.empty()) x.shownInTray(holder.shown);
    const gfx::Rect picture = x.trayPicture();
    int rx = 0, ry = 0;
    XWindow child = 0;
    if (!XTranslateCoordinates(d, x.id(), conn_.root(), picture.left, picture.top, &rx, &ry,
                               &child))
        return;
    tray_.heldIn(holder.rootChild);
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
