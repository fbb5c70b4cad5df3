// Fuzz target for the scenario parser: any text either parses into commands that keep the
// language's promises or is refused with a line number; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sim/script.h"

using platform::sim::Command;
using platform::sim::ScriptError;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        int last = 0;
        for (const Command& c : platform::sim::ParseScript(text)) {
            Check(c.line > last && !c.verb.empty());
            last = c.line;
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                Check(!c.args[i].empty() && c.args[i].find_first_of(" \t") == std::string::npos);
                try {
                    platform::sim::ToInt(c, i);
                } catch (const ScriptError& e) {
                    Check(e.line == c.line);
                }
            }
        }
    } catch (const ScriptError& e) {
        Check(e.line >= 1);
        Check(std::string(e.what()).rfind("line " + std::to_string(e.line) + ": ", 0) == 0);
    }
    return 0;
}
