// The system tray, as the freedesktop.org tray protocol (XEmbed) has it.
//
// A tray is whoever owns the selection _NET_SYSTEM_TRAY_S<screen>.  To dock,
// a window says how it wants to be embedded (_XEMBED_INFO: mapped) and asks
// the tray's owner with a SYSTEM_TRAY_REQUEST_DOCK message; the tray
// reparents it, gives it a size and maps it, and tells it so with
// XEMBED_EMBEDDED_NOTIFY.  A tray that starts or restarts announces itself
// with a MANAGER message on the root window; a tray that goes away leaves
// the docked window back on the root (it was in the tray's save-set).
#pragma once

#include "platform/x11/connection.h"

namespace platform::x11 {

class Tray {
public:
    explicit Tray(const Connection& conn);

    // The tray's window, 0 when there is none (one round trip).
    XWindow owner() const;
    // Asks the tray to embed w.
    void dock(XWindow w, XWindow tray) const;
    // Whether the message announces a new tray on this screen.
    bool announces(const XClientMessageEvent& e) const;
    // Whether the message tells w that the tray has embedded it.
    bool embedded(const XClientMessageEvent& e) const;

private:
    const Connection& conn_;
    Atom selection_;
};

}  // namespace platform::x11
