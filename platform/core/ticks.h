// Times on a desktop's clock are milliseconds in 32 bits, and they wrap: a
// session that runs for 49.7 days passes from 0xFFFFFFFF back to 0.  Two such
// times are compared through their signed difference, which is right across
// the wrap as long as they lie within 24.8 days of each other, as every
// deadline here does.  This is the one place that comparison is written.
#pragma once

#include <cstdint>

namespace platform {

// later - earlier in milliseconds: negative when `later` is in fact before.
constexpr std::int32_t TickDiff(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

// Whether the clock, now at `now`, has reached `due`.
constexpr bool TickReached(std::uint32_t now, std::uint32_t due) { return TickDiff(now, due) >= 0; }

}  // namespace platform
