// The system tray, as the freedesktop.org tray protocol (XEmbed) has it.
//
// A tray is whoever owns the selection _NET_SYSTEM_TRAY_S<screen>.  To dock,
// a window says how it wants to be embedded (_XEMBED_INFO: mapped) and asks
// the tray's owner with a SYSTEM_TRAY_REQUEST_DOCK message; the tray
// reparents it, gives it a size and maps it, and tells it so with
// XEMBED_EMBEDDED_NOTIFY.  A tray that starts or restarts announces itself
// with a MANAGER message on the root window; a tray that goes away leaves
// the docked window back on the root (it was in the tray's save-set).
//
// Around the protocol, the docking state: which tray there is (asked of the
// server once, then followed from the trays' announcements), a request to
// dock that waits for its answer (a tray that has not shown the icon after
// kDockWaitMs is taken for none, until a tray announces itself), and the
// root's child that holds the docked icon (when it moves, so does the icon).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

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

    // The tray icons dock in; 0: none.  The server is asked the first time.
    XWindow current();
    // Asks the current tray to embed the icon; `now` on the desktop's clock.
    void requestDock(XWindow icon, std::uint32_t now);
    // The docked icon can be seen: the request was answered.
    void dockAnswered() { deadline_.reset(); }
    // Whether the wait for an answer ended by now (true once a request).
    bool waitEnded(std::uint32_t now);
    // When the wait for an answer ends, on the desktop's clock.
    std::optional<std::uint32_t> wakeAt() const { return deadline_; }
    // No tray showed the icon: none is assumed until one announces itself.
    void giveUp() { current_ = 0; }
    // A message on the root: whether it announces a new tray, which is then
    // the current one (one round trip: the selection's owner is asked).
    bool takeAnnouncement(const XClientMessageEvent& e);
    // The tray let the icon go: whichever tray owns the selection now is
    // the current one.
    void left();

    // The root's child that holds the docked icon.
    void heldIn(XWindow rootChild) { holder_ = rootChild; }
    // A child of the root moved.
    void rootChildMoved(XWindow w) {
        if (w && w == holder_) moved_ = true;
    }
    // Whether the docked icon's holder moved since the last call.
    bool takeMoved() { return std::exchange(moved_, false); }

    static constexpr std::uint32_t kDockWaitMs = 3000;

private:
    const Connection& conn_;
    Atom selection_;
    std::optional<XWindow> current_;
    std::optional<std::uint32_t> deadline_;
    XWindow holder_ = 0;
    bool moved_ = false;
};

}  // namespace platform::x11
