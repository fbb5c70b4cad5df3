#include "platform/x11/tray.h"

#include <string>

#include "platform/core/ticks.h"
#include "platform/x11/window_hints.h"

namespace platform::x11 {

namespace {

constexpr long kRequestDock = 0;     // SYSTEM_TRAY_REQUEST_DOCK
constexpr long kEmbeddedNotify = 0;  // XEMBED_EMBEDDED_NOTIFY
constexpr long kXembedVersion = 0;
constexpr long kXembedMapped = 1;  // flag in _XEMBED_INFO: the embedder maps us

}  // namespace

Tray::Tray(const Connection& conn)
    : conn_(conn), selection_(conn.intern("_NET_SYSTEM_TRAY_S" + std::to_string(conn.screen()))) {}

XWindow Tray::owner() const {
    return XGetSelectionOwner(conn_.display(), selection_);
}

void Tray::dock(XWindow w, XWindow tray) const {
    const Atoms& a = conn_.atoms();
    SetCardinalList(conn_, w, a.xembedInfo, a.xembedInfo, {kXembedVersion, kXembedMapped});
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = tray;
    e.xclient.message_type = a.netSystemTrayOpcode;
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = kRequestDock;
    e.xclient.data.l[2] = static_cast<long>(w);
    XSendEvent(conn_.display(), tray, False, NoEventMask, &e);
}

bool Tray::announces(const XClientMessageEvent& e) const {
    return e.message_type == conn_.atoms().manager && e.format == 32 &&
           static_cast<Atom>(e.data.l[1]) == selection_;
}

bool Tray::embedded(const XClientMessageEvent& e) const {
    return e.message_type == conn_.atoms().xembed && e.format == 32 &&
           e.data.l[1] == kEmbeddedNotify;
}

XWindow Tray::current() {
    if (!current_) current_ = conn_.alive() ? owner() : 0;
    return *current_;
}

void Tray::requestDock(XWindow icon, std::uint32_t now) {
    dock(icon, current());
    deadline_ = now + kDockWaitMs;
}

bool Tray::waitEnded(std::uint32_t now) {
    if (!deadline_ || !TickReached(now, *deadline_)) return false;
    deadline_.reset();
    return true;
}

// Any client can send the message: it names a new tray only when the
// window it names owns the selection now and is not the tray already in
// use (each announcement undocks and docks the icon again).
bool Tray::takeAnnouncement(const XClientMessageEvent& e) {
    if (!announces(e)) return false;
    auto named = static_cast<XWindow>(e.data.l[2]);
    if (!named || (current_ && *current_ == named) || owner() != named) return false;
    current_ = named;
    return true;
}

void Tray::left() {
    current_ = owner();
}

}  // namespace platform::x11
