/*
 * Writes the playground's events to a file named by an environment variable. FromEnvironment opens
 * the file and builds the trace; write and dump then go through the JsonEvents member, which adds
 * the time. The trace owns the file and closes it when destroyed.
 */
#include "platform/sim/playground_trace.h"

#include "platform/core/profile.h"
#include "platform/sim/state_dump.h"

#include <cstdlib>

#include "platform/core/internal.h"
#include "platform/sim/dialog_driver.h"

namespace platform::sim {

using nlohmann::ordered_json;

std::unique_ptr<PlaygroundTrace> PlaygroundTrace::FromEnvironment(
    std::function<std::uint32_t()> clock) {
    const char* path = std::getenv("SKITTRAX_PLAYGROUND_TRACE");
    // Unset or empty means no trace. A null result also follows a failed open, so callers must
    // check for it.
    if (!path || !*path) return nullptr;
    std::FILE* f = JsonLinesWriter::OpenUnbuffered(path);
    if (!f) {
        std::fprintf(stderr, "skittrax: cannot write the trace '%s'\n", path);
        return nullptr;
    }
    return std::make_unique<PlaygroundTrace>(f, std::move(clock));
}

PlaygroundTrace::PlaygroundTrace(std::FILE* file, std::function<std::uint32_t()> clock)
    : file_(file), events_(file, std::move(clock)) {
    events_.windowName = [](HWND h) {
        Window* w = ctx().find(h);
        // An untitled window goes by its class name, and an unknown handle gives an empty name.
        return w ? (w->title.empty() ? w->className : w->title) : std::string();
    };
}

PlaygroundTrace::~PlaygroundTrace() {
    std::fclose(file_);
}

void PlaygroundTrace::write(const char* event, ordered_json fields) {
    ordered_json j;
    j["event"] = event;
    // A field called "event" would replace the name set above.
    for (auto& [k, v] : fields.items()) j[k] = v;
    events_.print(std::move(j));
}

void PlaygroundTrace::dump(const ProgramInfo& program) {
    Context& c = ctx();
    std::string ini =
        profile::ResolveProfilePath(program.iniFile, profile::SettingsFolder(c.profile.configDir))
            .string();
    events_.print(StateDump(program, ini));
}

}  // namespace platform::sim
