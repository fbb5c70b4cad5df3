// A second copy of the program on a desktop where one already runs.
//
// The program's entry is given the first copy's instance as `previous`, as
// the old system did, and returns at once; it needs a context to run in but
// must touch nothing of the desktop the first copy shows, so it runs on a
// small simulated desktop of its own.  Shared by every real desktop.
#pragma once

#include <string>

#include "platform/sim/program_info.h"

namespace platform {

// Returns the entry's exit code.
int RunSecondCopy(const ProgramInfo& program, const std::string& commandLine, HINSTANCE instance,
                  HINSTANCE firstCopy);

}  // namespace platform
