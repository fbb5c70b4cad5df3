#include "platform/x11/single_instance.h"

#include <X11/Xatom.h>

#include <string>

namespace platform::x11 {

InstanceLock::InstanceLock(Connection& conn) : conn_(conn) {
    Display* d = conn.display();
    selection_ = conn.intern("SKITTRAX_S" + std::to_string(conn.screen()));
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    win_ = XCreateWindow(d, conn.root(), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask,
                         &a);
    if (XGetSelectionOwner(d, selection_) != None) return;
    Time now = serverTime();
    XSetSelectionOwner(d, selection_, win_, now);
    // Two copies starting together: the server keeps the later claim.
    owned_ = XGetSelectionOwner(d, selection_) == win_;
    if (!owned_) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = conn.root();
    e.xclient.message_type = conn.atoms().manager;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(now);
    e.xclient.data.l[1] = static_cast<long>(selection_);
    e.xclient.data.l[2] = static_cast<long>(win_);
    XSendEvent(d, conn.root(), False, StructureNotifyMask, &e);
    XFlush(d);
}

InstanceLock::~InstanceLock() {
    if (!conn_.alive()) return;
    XDestroyWindow(conn_.display(), win_);  // the selection goes with it
    XFlush(conn_.display());
}

// A zero-length append to a property of our own window: the server stamps
// the PropertyNotify it sends back with its current time.
Time InstanceLock::serverTime() {
    Display* d = conn_.display();
    unsigned char nothing = 0;
    XChangeProperty(d, win_, conn_.atoms().skittraxTimestamp, XA_STRING, 8, PropModeAppend,
                    &nothing, 0);
    XEvent e;
    XWindowEvent(d, win_, PropertyChangeMask, &e);
    return e.xproperty.time;
}

bool InstanceLock::lostBy(const XSelectionClearEvent& e) const {
    return owned_ && e.window == win_ && e.selection == selection_;
}

}  // namespace platform::x11
