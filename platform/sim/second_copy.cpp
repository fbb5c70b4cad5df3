/*
 * Runs the program's entry inside a Context built on a local 64 by 64 SimDesktop; the scope ends
 * before the context and desktop it uses.
 */
#include "platform/sim/second_copy.h"

#include "platform/core/context.h"
#include "platform/sim/sim_desktop.h"

namespace platform {

int RunSecondCopy(const ProgramInfo& program, const std::string& commandLine, HINSTANCE instance,
                  HINSTANCE firstCopy) {
    sim::SimDesktop nowhere(64, 64);
    Context c(nowhere);
    c.resources = program.resources;
    ContextScope scope(c);
    return RunProgram(program.entry, instance, firstCopy, commandLine);
}

}  // namespace platform
