// The whole state of a run as one JSON object: the program's colony, the
// open boxes and dialog, every top-level window top to bottom, whether the
// desktop has its own procedure, and the settings file's text.  The
// scenario driver prints it on `dump`; the playground's trace writes it too.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/sim/program_info.h"

namespace platform::sim {

nlohmann::ordered_json StateDump(const ProgramInfo& program, const std::string& iniPath);

}  // namespace platform::sim
