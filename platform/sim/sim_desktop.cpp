#include "platform/sim/sim_desktop.h"

#include "platform/core/ticks.h"

namespace platform::sim {

SimDesktop::SimDesktop(int width, int height) : screen_(width, height, gfx::DarkCyan) {}

bool SimDesktop::idle(std::optional<std::uint32_t> deadline) {
    if (idle_) return idle_(deadline);
    if (!deadline) return false;  // nothing pending and nobody to wake us: the end
    if (TickDiff(*deadline, now_) > 0) now_ = *deadline;
    return true;
}

void SimDesktop::beep() {
    if (onBeep_) onBeep_();
}

}  // namespace platform::sim
