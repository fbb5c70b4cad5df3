/*
 * Blocks five signals, queues them on a non-blocking signalfd and hands them out one by one
 * through take. Teardown drains the queue before it closes the descriptor and restores the mask.
 */
#include "platform/x11/playground_signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace platform::x11 {

PlaygroundSignals::PlaygroundSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2}) sigaddset(&set, s);
    if (sigprocmask(SIG_BLOCK, &set, &old_) != 0) throw std::runtime_error("cannot block signals");
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        // A throwing constructor gets no destructor call, so the old mask is put back here.
        sigprocmask(SIG_SETMASK, &old_, nullptr);
        throw std::runtime_error("cannot watch signals");
    }
}

PlaygroundSignals::~PlaygroundSignals() {
    // A signal still waiting would strike once unblocked: the teardown it
    // asked for has run already.
    while (take() != 0) {
    }
    close(fd_);
    sigprocmask(SIG_SETMASK, &old_, nullptr);
}

int PlaygroundSignals::take() {
    signalfd_siginfo info;
    ssize_t n;
    do n = read(fd_, &info, sizeof info);
    while (n < 0 && errno == EINTR);
    // With nothing queued, read fails with EAGAIN and this gives 0.
    return n == static_cast<ssize_t>(sizeof info) ? static_cast<int>(info.ssi_signo) : 0;
}

}  // namespace platform::x11
