// Entry points of the executable's X11 modes.
#pragma once

#include <optional>
#include <string>

#include "platform/sim/program_info.h"

namespace platform::x11 {

// Runs the program on the X display named by $DISPLAY, as its one copy
// there, until it ends or is told to (a signal, a lost connection).
// Returns the program's exit code; 1 when there is no display to run on.
// scale: the screen's pixels per pixel of the program's; by default what
// the display's resolution asks for (scale.h).  A scale that would leave
// the program a screen smaller than 640 x 480 is refused with 2.  On
// XWayland, where no X11 client can hide below the compositor's own windows,
// it refuses with one line and returns 1 unless forced.
int RunOnDisplay(const ProgramInfo& program, const std::string& commandLine,
                 const std::optional<std::string>& configDir, std::optional<int> scale = {},
                 bool forced = false);

// Shows the simulated desktop in an X11 window (size "WxH", default 640x480),
// each of its pixels as a scale x scale block.
int RunPlayground(const ProgramInfo& program, const std::string& size,
                  const std::optional<std::string>& configDir, std::optional<int> scale = {});

}  // namespace platform::x11
