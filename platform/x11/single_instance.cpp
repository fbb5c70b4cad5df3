#include "platform/x11/single_instance.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace platform::x11 {

InstanceLock::InstanceLock(Connection& conn) : conn_(conn) {
    selection_ = conn.intern("SKITTRAX_S" + std::to_string(conn.screen()));
    claim();
}

void InstanceLock::claim() {
    Display* d = conn_.display();
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask | StructureNotifyMask;
    win_ = XCreateWindow(d, conn_.root(), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent,
                         CWEventMask, &a);
    owned_ = false;
    if (XGetSelectionOwner(d, selection_) != None) return;
    Time now = serverTime();
    XSetSelectionOwner(d, selection_, win_, now);
    // Two copies starting together: the server keeps the later claim.
    owned_ = XGetSelectionOwner(d, selection_) == win_;
    if (!owned_) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = conn_.root();
    e.xclient.message_type = conn_.atoms().manager;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(now);
    e.xclient.data.l[1] = static_cast<long>(selection_);
    e.xclient.data.l[2] = static_cast<long>(win_);
    XSendEvent(d, conn_.root(), False, StructureNotifyMask, &e);
    XFlush(d);
}

bool InstanceLock::windowGoneBy(const XDestroyWindowEvent& e) const {
    return owned_ && e.window == win_;
}

// A server that is shutting down destroys the lock's window too, and the
// connection is gone before the claim's wait ends: that is no error here,
// the desktop sees the connection lost and ends with its teardown.
bool InstanceLock::claimAgain() {
    if (!conn_.alive()) return false;
    try {
        claim();
    } catch (const ConnectionLostError&) {
        return false;
    }
    return owned_;
}

InstanceLock::~InstanceLock() {
    if (!conn_.alive()) return;
    XDestroyWindow(conn_.display(), win_);  // the selection goes with it
    XFlush(conn_.display());
}

// A zero-length append to a property of our own window: the server stamps
// the PropertyNotify it sends back with its current time.  The wait ends
// when the connection is lost or the server stays silent for too long:
// Xlib's own wait for an event would spin for ever on a dead connection.
Time InstanceLock::serverTime() {
    using Clock = std::chrono::steady_clock;
    constexpr auto kPatience = std::chrono::seconds(10);
    Display* d = conn_.display();
    unsigned char nothing = 0;
    XChangeProperty(d, win_, conn_.atoms().skittraxTimestamp, XA_STRING, 8, PropModeAppend,
                    &nothing, 0);
    XFlush(d);
    auto giveUp = Clock::now() + kPatience;
    XEvent e;
    while (conn_.alive()) {
        if (XCheckWindowEvent(d, win_, PropertyChangeMask, &e)) return e.xproperty.time;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
        if (left.count() <= 0) throw std::runtime_error("the X server does not answer");
        pollfd fd{conn_.fd(), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) > 0)
            XEventsQueued(d, QueuedAfterReading);  // reads; notices a closed connection
    }
    throw ConnectionLostError();
}

bool InstanceLock::lostBy(const XSelectionClearEvent& e) const {
    return owned_ && e.window == win_ && e.selection == selection_;
}

}  // namespace platform::x11
