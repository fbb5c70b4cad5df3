// The built-in demo: a choreography of windows that move, minimize and
// close, a few squashes and an Add Roach, recorded headless as a GIF.
#pragma once

#include <optional>
#include <string>

#include "platform/sim/program_info.h"

namespace platform::sim {

// The demo as a scenario script of the given length in desktop seconds.
std::string DemoScript(const std::string& gifPath, int seconds);

// Records the demo; prints a progress bar on standard error.  Returns the
// exit status: 0, or 1 when the GIF could not be written.
int RecordDemo(const ProgramInfo& program, const std::string& gifPath, int seconds,
               const std::optional<std::string>& configDir);

}  // namespace platform::sim
