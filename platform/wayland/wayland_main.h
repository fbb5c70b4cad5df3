// The entry point of the executable's Wayland mode.
#pragma once

#include <optional>
#include <string>

#include "platform/sim/program_info.h"

namespace platform::wayland {

// Runs the program on the Wayland compositor named by $WAYLAND_DISPLAY, as
// its one copy there, until it ends or is told to (a signal, a lost
// compositor).  Returns the program's exit code; 1, after one line saying
// what is missing, when the compositor cannot show roaches below its
// windows.  scale: logical pixels per pixel of the program's (1 unless
// given: the compositor scales for the output already).
int RunOnWayland(const ProgramInfo& program, const std::string& commandLine,
                 const std::optional<std::string>& configDir, std::optional<int> scale = {});

}  // namespace platform::wayland
