// What the layer's runners need to know about the program they run: its
// entry, its resources, how to find its main window and settings file, and
// how to reset, keep and show its own state.  main.cpp fills this in; the
// layer never includes the program's headers.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/session.h"

namespace platform {

struct ProgramInfo {
    ProgramEntry entry = nullptr;
    const ResourceSource* resources = nullptr;
    std::string mainClass;   // class of the program's main window
    // Classes whose windows only hold a place in the stacking order and are
    // never seen (on the real desktop they get no window of their own).
    std::vector<std::string> unseenClasses;
    std::string iniFile;     // the settings file, as the program names it
    std::string iniSection;  // the program's section in it
    // Returns the program's globals to their state at load time.
    std::function<void()> resetState;
    // Takes a copy of the program's globals and returns what puts it back:
    // a second copy started in the same process must not disturb the first.
    std::function<std::function<void()>()> preserveState;
    // The program's own part of a dump (the colony and its settings).
    std::function<nlohmann::ordered_json()> dumpState;
};

}  // namespace platform
