// The signals the playground answers, as a file descriptor it polls
// together with the X connection: Ctrl+C, SIGTERM and SIGHUP end it (with
// the program's own teardown), SIGUSR1 asks for a dump of the state in the
// trace and SIGUSR2 for a picture of the screen.
//
// The signals are blocked and read from a signalfd, so none of them runs at
// an arbitrary moment inside the message loop.  The old mask comes back on
// destruction.
#pragma once

#include <signal.h>

namespace platform::x11 {

class PlaygroundSignals {
public:
    PlaygroundSignals();  // throws std::runtime_error when signals cannot be watched
    ~PlaygroundSignals();
    PlaygroundSignals(const PlaygroundSignals&) = delete;
    PlaygroundSignals& operator=(const PlaygroundSignals&) = delete;

    int fd() const { return fd_; }
    // The next signal that arrived, or 0 when none is waiting.
    int take();

private:
    int fd_ = -1;
    sigset_t old_{};
};

}  // namespace platform::x11
