// What happens in the playground, as JSON lines in a file, for tests and
// for finding out why a roach did what it did.
//
// Off unless SKITTRAX_PLAYGROUND_TRACE names a file.  Each line is one
// object with "event" and "t", the desktop's clock in milliseconds (real
// time, from the start of the second the playground started in):
//   start  {"screen":[w,h],"scale":n,"window":XID,"pid":n}
//                                                  the window is up and the
//                                                  program waits for input
//   dump   {"roachCount":n,"slots":[...],"splat":..,"settings":{..},
//           "boxes":[...],"dialog":..,
//           "windows":[{"name","class","rect","visible","iconic"}],
//           "desktopOwnProc":..,"procedures":n,"ini":".."}
//                                                  the state, as the scenario
//                                                  driver's dump: after start
//                                                  and on each SIGUSR1
//   beep, box-open, box-close, dialog-open, dialog-close, ini-write,
//   minimize                                       as the scenario driver
//                                                  prints them
//   shot   {"file":"...","error":"..."}            the screen written (SIGUSR2)
//   end    {"why":"close"|"signal"|"destroyed"|"lost"}
//                                                  the playground was told to
//                                                  end: the window manager's
//                                                  close, a signal, the window
//                                                  destroyed, the server gone
//   exit   {"code":n}                              the program has ended
// Slots are the program's own description of its roaches (slot, rect,
// blockCount, settled, running, wandering), each with its window described
// ({"rect","visible"}, or null) and its armed timers in place of the handle.
// Each line reaches the file whole as it is written, so a test can follow
// them live.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>

#include "platform/sim/json_events.h"
#include "platform/sim/program_info.h"

namespace platform::sim {

class PlaygroundTrace {
public:
    // Null when the variable is unset or the file cannot be opened.
    static std::unique_ptr<PlaygroundTrace> FromEnvironment(std::function<std::uint32_t()> clock);
    PlaygroundTrace(std::FILE* file, std::function<std::uint32_t()> clock);  // takes the file over
    ~PlaygroundTrace();
    PlaygroundTrace(const PlaygroundTrace&) = delete;
    PlaygroundTrace& operator=(const PlaygroundTrace&) = delete;

    // The layer's events go here (set it as the context's sink).
    JsonEvents& events() { return events_; }
    void write(const char* event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    void dump(const ProgramInfo& program);

private:
    std::FILE* file_;
    JsonEvents events_;
};

}  // namespace platform::sim
