// The built-in demo: a choreography of windows that move, minimize and
// close, a few squashes and an Add Roach, recorded headless as a GIF.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/program_info.h"
#include "platform/sim/script.h"

namespace platform::sim {

// The demo as scenario commands of the given length in desktop seconds.  The
// GIF's path is the record command's argument as it is, never script text.
std::vector<Command> DemoCommands(const std::string& gifPath, int seconds);

// Records the demo on a settings folder of its own, so the user's settings
// are never touched; each pixel of the screen as a scale x scale block.  Draws a progress bar when standard error is a
// terminal, and says on standard output which file it wrote.  Returns the
// exit status: 0, or 1 (after a message naming the file and the reason) when
// the GIF could not be written.
int RecordDemo(const ProgramInfo& program, const std::string& gifPath, int seconds, int scale = 1);

}  // namespace platform::sim
