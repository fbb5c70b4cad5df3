// Running a program on a desktop: the desktop window, the program's entry
// and the clean-up after it, shared by every mode of the executable.
#pragma once

#include <string>

#include "platform/core/context.h"

namespace platform {

using ProgramEntry = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

// Gives a fresh context its desktop window.
void InstallDesktopWindow(Context& c);

// Calls the program's entry with the command line and, once it returns,
// destroys every window it left behind.  previous is the instance handle of
// a copy already running, or 0.  Returns the entry's exit code.
int RunProgram(ProgramEntry entry, HINSTANCE instance, HINSTANCE previous,
               const std::string& commandLine);

}  // namespace platform
