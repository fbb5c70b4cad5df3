// The signals that end the program (Ctrl+C, SIGTERM, SIGHUP) as a file
// descriptor the desktop polls together with its display's connection.
//
// The signals are blocked and read from a signalfd, so nothing runs at an
// arbitrary moment inside the message loop: a signal becomes one more
// thing idle() wakes up for, and the program's own teardown runs as if its
// Close command had been chosen.  The old mask comes back on destruction.
#pragma once

#include <signal.h>

#include <initializer_list>

namespace platform {

class EndSignals {
public:
    // Also takes the extra signals given (the playground's SIGUSR1 and SIGUSR2,
    // the trace's SIGUSR1 on the real desktop).
    explicit EndSignals(std::initializer_list<int> extra = {});
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    int fd() const { return fd_; }
    // The signal that arrived, or 0 when none is waiting.
    int take();
    // Whether a signal that ends the program waits, without taking it: a
    // long task asks this to cut itself short, and the loop then takes it.
    bool endWaiting() const;

private:
    int fd_ = -1;
    sigset_t old_{};
};

}  // namespace platform
