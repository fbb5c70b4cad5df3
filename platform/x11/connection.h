// The connection to the X server, the atoms every part of the X11 desktop
// uses, and the one place where X errors are judged.
//
// Everything the X11 desktop does goes through one Connection.  It opens the
// display, interns all atoms in a single round trip, and installs two
// handlers.  The error handler knows that other programs' windows vanish
// between any two requests: the errors such a window causes are expected
// and ignored, from a fixed table in the style of a tiling window manager's;
// any other error is reported on standard error and counted.  The I/O error
// handler records that the server has gone instead of exiting, so the
// program can still run its teardown; from then on alive() is false and
// no part of the desktop sends another request.
//
// Xlib defines macros (None, Bool, Status) that clash with ordinary names;
// a layer header that uses such a name must come before this one.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace platform::x11 {

// platform::Window is the layer's window record; an X window id is XWindow.
using XWindow = ::Window;

struct Atoms {
    Atom wmState, wmChangeState, utf8String, netWmName;
    Atom netWmState, netWmStateHidden, netWmStateBelow, netWmStateSticky;
    Atom netWmStateSkipTaskbar, netWmStateSkipPager;
    Atom netWmWindowType, netWmWindowTypeDesktop, netWmWindowTypeDock;
    Atom netWmAllowedActions, netWmActionMinimize;
    Atom netActiveWindow, netSupportingWmCheck, netSupported, netWmDesktop, netWmPid;
    Atom motifWmHints, manager, skittraxTimestamp;
    Atom comptonShadow;  // 0 asks a compositor for no shadow
    Atom netWmWindowTypeNotification;  // the sprites' type: no compositor focuses them
    // the program's own windows: boxes, menus, the icon and the tray
    Atom netWmStateAbove, netWmWindowTypeDialog, netWmWindowTypePopupMenu, netWmWindowTypeUtility;
    Atom wmProtocols, wmDeleteWindow, netSystemTrayOpcode, xembed, xembedInfo;
};

// Thrown where start-up cannot go on because the server went away.
struct ConnectionLostError : std::runtime_error {
    ConnectionLostError() : std::runtime_error("lost the connection to the X server") {}
};

class Connection {
public:
    // Opens the display named by $DISPLAY; throws std::runtime_error when
    // there is none.
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return dpy_; }
    int screen() const { return screen_; }
    XWindow root() const { return root_; }
    int fd() const { return ConnectionNumber(dpy_); }
    const Atoms& atoms() const { return atoms_; }
    Atom intern(const std::string& name) const;

    // False once the server has gone; no request may be sent after that.
    bool alive() const { return !lost_; }

    // Extension event numbers; -1 when the server lacks the extension.
    int randrEventBase() const { return randrEvent_; }
    bool hasShape() const { return hasShape_; }

    // Errors that were neither expected nor ignored, since the start.
    static int reportedErrors();

private:
    static void ConnectionLost(Display*, void* self);

    Display* dpy_ = nullptr;
    int screen_ = 0;
    XWindow root_ = 0;
    Atoms atoms_{};
    bool lost_ = false;
    int randrEvent_ = -1;
    bool hasShape_ = false;
};

// Sends what is buffered, reads what has arrived without waiting, and hands
// every event read to handle.  Returns whether there was any.  Reads once:
// what arrives meanwhile waits for the next call, which a caller that got
// true makes before it sleeps; reading until the socket is empty would cost
// a failed read each time.
template <class Handler>
bool DrainEvents(const Connection& conn, Handler&& handle) {
    if (!conn.alive() || XPending(conn.display()) == 0) return false;
    do {
        XEvent e;
        XNextEvent(conn.display(), &e);
        handle(e);
    } while (conn.alive() && XEventsQueued(conn.display(), QueuedAlready) > 0);
    return true;
}

// Frees what Xlib hands out.
struct XFreeDeleter {
    void operator()(void* p) const {
        if (p) XFree(p);
    }
};
template <class T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

}  // namespace platform::x11
