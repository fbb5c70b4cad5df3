// The program as the layer's runners see it: its entry, its resources, its
// main window class and settings file, and its state for the driver.
#pragma once

#include "platform/sim/program_info.h"

platform::ProgramInfo SkitTraxProgram();
