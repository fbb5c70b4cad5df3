// Timers per window and id, kept as deadlines.  A due timer yields one
// WM_TIMER however late the loop comes to it (ticks never pile up), and is
// then due again one interval later.  An interval of 0 fires at the next
// opportunity and, should it stay armed, at most once per millisecond after
// that, so it can never spin the loop.
#include <algorithm>

#include "platform/core/internal.h"
#include "platform/core/ticks.h"

namespace platform {

std::optional<std::uint32_t> NextTimerDue() {
    const auto& timers = ctx().timers;
    if (timers.empty()) return std::nullopt;
    auto it = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
        return TickDiff(a.due, b.due) < 0;
    });
    return it->due;
}

bool TakeDueTimer(MSG& msg) {
    Context& c = ctx();
    std::uint32_t now = c.desktop.now();
    Timer* best = nullptr;
    for (Timer& t : c.timers) {
        if (!TickReached(now, t.due)) continue;
        if (!best || TickDiff(t.due, best->due) < 0 || (t.due == best->due && t.seq < best->seq))
            best = &t;
    }
    if (!best) return false;
    msg = {best->hwnd, WM_TIMER, static_cast<WPARAM>(best->id), 0, now, {}};
    best->due = c.desktop.timerDue(now, std::max<UINT>(best->interval, 1));
    return true;
}

void KillWindowTimers(HWND hwnd) {
    std::erase_if(ctx().timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace platform

using namespace platform;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, FARPROC) {
    Context& c = ctx();
    if (hwnd && !c.find(hwnd)) return 0;
    std::uint32_t now = c.desktop.now();
    for (Timer& t : c.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = elapse;
            t.due = c.desktop.timerDue(now, elapse);
            t.seq = ++c.timerSeq;
            return id ? id : 1;
        }
    if (c.timers.size() >= c.faults.timerLimit) return 0;
    c.timers.push_back({hwnd, id, elapse, c.desktop.timerDue(now, elapse), ++c.timerSeq});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& timers = ctx().timers;
    auto n = std::erase_if(timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return n ? TRUE : FALSE;
}
