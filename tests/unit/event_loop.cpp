// How long a wake-up sleeps: until the deadline on a clock of 32-bit
// milliseconds, right across the clock's wrap.
#include <gtest/gtest.h>

#include "platform/core/event_loop.h"

namespace platform {
namespace {

TEST(EventLoop, PollTimeoutRunsToTheDeadlineAcrossTheWrap) {
    struct Case {
        std::optional<std::uint32_t> deadline;
        std::uint32_t now;
        std::optional<int> timeout;
    } cases[] = {
        {std::nullopt, 5, -1},  // no deadline: until something comes
        {105, 5, 100},
        {5, 5, std::nullopt},             // due now: no sleep at all
        {4, 5, std::nullopt},             // overdue
        {10, 0xFFFFFFF0u, 26},            // the deadline lies past the wrap
        {0xFFFFFFF0u, 10, std::nullopt},  // overdue from before the wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(PollTimeout(c.deadline, c.now), c.timeout)
            << (c.deadline ? static_cast<long>(*c.deadline) : -1L) << " at " << c.now;
}

}  // namespace
}  // namespace platform
