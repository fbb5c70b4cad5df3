// One copy of the program per Wayland display.
//
// The lock is an flock on a file in the user's runtime folder named after
// the display: the folder is the user's alone and emptied at logout, and the
// kernel drops the lock with the process, so a crashed copy never leaves a
// stale lock behind.  Without a runtime folder there is no display to share
// either (libwayland needs it to connect): the copy runs unlocked.
#pragma once

namespace platform::wayland {

class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another copy already runs on this display.
    bool owned() const { return owned_; }

private:
    int fd_ = -1;
    bool owned_ = true;
};

}  // namespace platform::wayland
