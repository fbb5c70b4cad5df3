/*
 * Turns signals into data read from a descriptor, one at a time. The constructor blocks them and
 * keeps the old mask; take() consumes a signal, while endWaiting() only looks at the pending set.
 * The destructor undoes this in reverse.
 */
#include "platform/core/signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace platform {

EndSignals::EndSignals(std::initializer_list<int> extra) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    for (int s : extra) sigaddset(&set, s);
    // Blocking comes before signalfd: an unblocked signal would still take its normal action
    // instead of waiting to be read.
    if (sigprocmask(SIG_BLOCK, &set, &old_) != 0) throw std::runtime_error("cannot block signals");
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        sigprocmask(SIG_SETMASK, &old_, nullptr);
        throw std::runtime_error("cannot watch signals");
    }
}

EndSignals::~EndSignals() {
    // A signal that came during the teardown has been answered by it.
    while (take() != 0) {
    }
    close(fd_);
    sigprocmask(SIG_SETMASK, &old_, nullptr);
}

int EndSignals::take() {
    signalfd_siginfo info;
    ssize_t n;
    do n = read(fd_, &info, sizeof info);
    while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

bool EndSignals::endWaiting() const {
    sigset_t waiting;
    if (sigpending(&waiting) != 0) return false;
    return sigismember(&waiting, SIGINT) == 1 || sigismember(&waiting, SIGTERM) == 1 ||
           sigismember(&waiting, SIGHUP) == 1;
}

}  // namespace platform
