#include "platform/x11/event_loop.h"

#include "platform/core/desktop_events.h"
#include "platform/core/ticks.h"

namespace platform::x11 {

std::optional<int> PollTimeout(std::optional<std::uint32_t> deadline, std::uint32_t now) {
    if (!deadline) return -1;
    std::int32_t left = TickDiff(*deadline, now);
    if (left <= 0) return std::nullopt;
    return left;
}

int WaitReadable(pollfd* fds, std::size_t count, int timeout) {
    int ready = poll(fds, static_cast<nfds_t>(count), timeout);
    return ready < 0 ? 0 : ready;  // a signal: its descriptor says which
}

void EndRequest::request() {
    if (requested_) {
        now_ = true;  // asked twice: stop without waiting for the teardown
        return;
    }
    requested_ = true;
    if (!RequestClose(mainClass_)) now_ = true;
}

}  // namespace platform::x11
