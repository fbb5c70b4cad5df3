/*
 * Turns tick-clock deadlines into poll() timeouts and timer due times, and holds the two-stage
 * state of a request to end.
 */
#include "platform/core/event_loop.h"

#include "platform/core/desktop_events.h"
#include "platform/core/ticks.h"

namespace platform {

std::optional<int> PollTimeout(std::optional<std::uint32_t> deadline, std::uint32_t now) {
    if (!deadline) return -1;
    std::int32_t left = TickDiff(*deadline, now);
    // An overdue deadline must not reach poll(), where a negative timeout sleeps without limit.
    if (left <= 0) return std::nullopt;
    return left;
}

std::uint32_t TimerDueOnGrid(std::uint32_t now, std::uint32_t interval) {
    std::uint32_t grid = interval < 100 ? interval : 100;
    std::uint32_t due = now + interval;
    if (grid <= 1) return due;
    // For now 1030 and interval 250, due is 1280, and (1280 + 50) / 100 * 100 gives 1300.
    due = (due + grid / 2) / grid * grid;
    return TickDiff(due, now) > 0 ? due : due + grid;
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
    // With nothing to close, there is no teardown to wait for.
    if (!RequestClose(mainClass_)) now_ = true;
}

}  // namespace platform
