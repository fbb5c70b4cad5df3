// One copy of the program per X display.
//
// The lock is an ICCCM manager selection, SKITTRAX_S<screen>, owned by a
// small window of ours that is never mapped.  A selection belongs to the
// display, not to the host, and it dies with the connection that owns it,
// so a crashed copy never leaves a stale lock behind.  Ownership is taken
// with a real server timestamp, as the conventions require, and announced
// with a MANAGER message on the root.  Should another client take the
// selection over, the copy holding it is asked to end.  Should another
// client destroy the window (the selection then has no owner, and no
// notice says so), the selection is claimed again with a new window.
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
    // Whether this event is the end of the window that holds the lock.
    bool windowGoneBy(const XDestroyWindowEvent& e) const;
    // After that: claims the selection again with a new window.  False
    // when another copy took it in the meantime.
    bool claimAgain();

private:
    void claim();
    Time serverTime();

    Connection& conn_;
    Atom selection_ = 0;
    XWindow win_ = 0;
    bool owned_ = false;
};

}  // namespace platform::x11
