// X events on our windows and the trays' announcements, each to its
// handler.
#include "platform/core/desktop_events.h"
#include "platform/core/ticks.h"
#include "platform/x11/own_windows.h"
#include "platform/x11/window_hints.h"

namespace platform::x11 {

// How long after a change of the screen's layout a manager's moves of our
// windows are taken as its own, keeping them on the screen.
constexpr std::int32_t kLayoutSettleMs = 1000;

bool OwnWindows::take(XEvent& e) {
    if (e.type == ClientMessage && e.xclient.window == conn_.root()) {
        if (!tray_.takeAnnouncement(e.xclient)) return false;
        trace_("tray", {{"owner", tray_.current()}});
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
            input_.key(e.xkey);
            break;
        case MapNotify:
        case UnmapNotify:
            onMapped(hwnd, x, e.type == MapNotify);
            break;
        case DestroyNotify:
            if (e.xdestroywindow.window == x.id()) onDestroyedByOthers(hwnd, x);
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

void OwnWindows::onMapped(HWND hwnd, OwnWindow& x, bool mapped) {
    bool byOthers = x.mappedIs(mapped);
    if (!mapped) {
        if (grabbed_ == x.id()) ungrab();
        // Judged once the events read with this one are handled: a manager
        // that takes in a window already shown unmaps and maps it again.
        if (byOthers && x.kind() == OwnWindow::Kind::Box) unmappedBoxes_.insert(hwnd);
        return;
    }
    traceShown(hwnd, x);
    if (x.kind() == OwnWindow::Kind::Box) {
        // The keyboard goes to the box, as it did when a box came up.
        if (mirror_.wmPresent())
            RequestActive(conn_, x.id());
        else
            XSetInputFocus(conn_.display(), x.id(), RevertToPointerRoot, CurrentTime);
    }
    holdInput();
    if (x.kind() == OwnWindow::Kind::TrayIcon) onTrayIconMapped(hwnd, x);
}

// A box or a dialog that another client destroys or hides leaves the
// program modal with nothing to answer: it is closed, as the manager's close
// would, which is Cancel for a dialog.  Its X window is not made again.
void OwnWindows::closeLostBox(HWND hwnd) {
    trace_("box-lost", {{"handle", hwnd}});
    lostBoxes_.insert(hwnd);
    drop(hwnd);
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void OwnWindows::onDestroyedByOthers(HWND hwnd, OwnWindow& x) {
    x.lost();
    if (x.kind() == OwnWindow::Kind::Box) return closeLostBox(hwnd);
    // Any other window of ours is made again where it belongs.
    drop(hwnd);
    dirty_.insert(hwnd);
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

void OwnWindows::rootChildMoved(XWindow w) {
    tray_.rootChildMoved(w);
}

// A manager that moves a box or the desktop icon (Alt+drag, or placing it
// itself) says where to, in screen coordinates, with a configure notice of
// its own making: the layer's table follows (an icon's X window starts at
// its title's left edge when the title is the wider).  The notices that
// answer our own moves come late during a drag and are not followed back.
// Any client can send such a notice: one that does not say where the
// server has the window now (a forged one, or one a later move overtook)
// is not followed.  A move soon after the screen's layout changed is the
// manager keeping the window on the screen: xrandr switches monitors off
// before it shrinks the screen, and the manager moves windows at once, before
// the new size reaches us.  Taken as the user's, it would pin the icon where
// the manager happened to put it.
void OwnWindows::onMovedByManager(HWND hwnd, OwnWindow& x, const XConfigureEvent& c) {
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    if (!c.send_event || !w || x.answersOwnMove(c.x, c.y)) return;
    int realX = 0, realY = 0;
    XWindow child = 0;
    if (!XTranslateCoordinates(conn_.display(), x.id(), conn_.root(), 0, 0, &realX, &realY,
                               &child) ||
        realX != c.x || realY != c.y)
        return;
    auto [nx, ny] = toLayer(c.x, c.y);
    nx += w->rect.left - x.area().left;
    ny += w->rect.top - x.area().top;
    const bool keptOnScreen =
        layoutChangedAt_ && TickDiff(clock_(), *layoutChangedAt_) < kLayoutSettleMs;
    if (keptOnScreen ? OwnWindowKeptOnScreen(hwnd, nx, ny) : OwnWindowMoved(hwnd, nx, ny))
        trace_("moved", {{"handle", hwnd}, {"x", nx}, {"y", ny}});
}

}  // namespace platform::x11
