// The pieces of a wake-up that the real desktops (X11, Wayland) and the
// playground share: sleeping in poll() on some descriptors (the display's
// connection, the signals) until one has something or a deadline on the
// desktop's clock comes, and ending with the program's own teardown.
#pragma once

#include <poll.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace platform {

// The timeout for poll() until the deadline (a time on the clock that reads
// `now`): -1 with no deadline, nullopt when the deadline has come already.
std::optional<int> PollTimeout(std::optional<std::uint32_t> deadline, std::uint32_t now);

// When a timer of this interval, set or fired at `now`, is next due on a
// real desktop: on a grid of its interval (of 100 ms for longer ones), at the
// grid point nearest to one interval from now.  Every roach of one speed
// steps in the same wake-up, and a timer that fires on time keeps its
// interval exactly; only the first interval after SetTimer may be shorter or
// longer, by at most half a grid step.
std::uint32_t TimerDueOnGrid(std::uint32_t now, std::uint32_t interval);

// Sleeps until one of the descriptors is readable or the timeout (in
// milliseconds, -1: none) has passed.  Returns the number of ready ones; 0
// on a timeout or a signal.
int WaitReadable(pollfd* fds, std::size_t count, int timeout);

// A request to end: the first chooses Close from the program's main window
// (of this class) so that the program's own teardown runs; a second one, or
// one with no program to close, ends every message loop at once.
class EndRequest {
public:
    explicit EndRequest(std::string mainClass) : mainClass_(std::move(mainClass)) {}
    void request();
    bool requested() const { return requested_; }
    // The message loops must end now.
    bool now() const { return now_; }
    void endNow() { now_ = true; }

private:
    std::string mainClass_;
    bool requested_ = false;
    bool now_ = false;
};

}  // namespace platform
