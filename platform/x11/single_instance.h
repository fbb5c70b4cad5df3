// One copy of the program per X display.
//
// The lock is an ICCCM manager selection, SKITTRAX_S<screen>, owned by a
// small window of ours that is never mapped.  A selection belongs to the
// display, not to the host, and it dies with the connection that owns it,
// so a crashed copy never leaves a stale lock behind.  Ownership is taken
// with a real server timestamp, as the conventions require, and announced
// with a MANAGER message on the root.  Should another client take the
// selection over, the copy holding it is asked to end.
#pragma once

#include "platform/x11/connection.h"

namespace platform::x11 {

class InstanceLock {
public:
    explicit InstanceLock(Connection& conn);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another copy already runs on this display.
    bool owned() const { return owned_; }
    XWindow window() const { return win_; }
    // Whether this event takes the lock away from us.
    bool lostBy(const XSelectionClearEvent& e) const;

private:
    Time serverTime();

    Connection& conn_;
    Atom selection_ = 0;
    XWindow win_ = 0;
    bool owned_ = false;
};

}  // namespace platform::x11
