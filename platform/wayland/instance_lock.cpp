#include "platform/wayland/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform::wayland {

namespace {

// WAYLAND_DISPLAY may be a name in the runtime folder or a path; either
// way it becomes one file name.
std::string LockPath() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir) return {};
    const char* display = std::getenv("WAYLAND_DISPLAY");
    std::string name = display && *display ? display : "wayland-0";
    for (char& c : name)
        if (c == '/') c = '_';
    return std::string(dir) + "/skittrax-" + name + ".lock";
}

}  // namespace

InstanceLock::InstanceLock() {
    std::string path = LockPath();
    if (path.empty()) return;
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;  // an unwritable folder: run unlocked rather than not at all
    int rc;
    do rc = flock(fd_, LOCK_EX | LOCK_NB);
    while (rc < 0 && errno == EINTR);
    owned_ = rc == 0 || errno != EWOULDBLOCK;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace platform::wayland
