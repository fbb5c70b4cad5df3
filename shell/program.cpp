/*
 * Gathers the program's entry, names and state hooks into one ProgramInfo, returned by value.
 */
#include "shell/program.h"

#include "colony/observe.h"
#include "colony/settings.h"
#include "resources/resource_script.h"
#include "roach/roach.h"
#include "shell/entry.h"

platform::ProgramInfo SkitTraxProgram() {
    platform::ProgramInfo p;
    p.entry = &WinMain;
    p.resources = &ProgramResources();
    // Must equal MAIN_CLASS in shell/main_window.cpp, under which WinMain registers the window
    // class.
    p.mainClass = "SKITTRAX";
    p.unseenClasses = {ROACH_CLASS};
    p.iniFile = SETTINGS_FILE;
    p.iniSection = SETTINGS_SECTION;
    p.resetState = &ResetColonyState;
    p.preserveState = &PreserveColonyState;
    p.dumpState = &DumpColonyState;
    return p;
}
