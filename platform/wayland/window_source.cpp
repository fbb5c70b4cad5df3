#include "platform/wayland/window_source.h"

#include <cstdlib>

#include "platform/wayland/kwin_source.h"
#include "platform/wayland/sway_source.h"

namespace platform::wayland {

// sway tells its IPC socket's path to every client it starts; KWin is found
// by its name on the session bus.  sway is asked first: it is the one of
// the two a SWAYSOCK points to.
std::unique_ptr<WindowSource> OpenWindowSource(std::string& missing) {
    const char* sway = std::getenv("SWAYSOCK");
    std::string swayMissing;
    if (sway && *sway) {
        if (auto source = OpenSwaySource(sway, swayMissing)) return source;
    }
    std::string kwinMissing;
    if (auto source = OpenKWinSource(kwinMissing)) return source;
    // What each known way lacks, the one the user most likely meant first.
    if (!swayMissing.empty())
        missing = swayMissing + "; and " + kwinMissing;
    else
        missing = "it tells no client where its windows are (sway's IPC is one way, and SWAYSOCK "
                  "is not set; KWin's scripting is the other: " +
                  kwinMissing + ")";
    return nullptr;
}

}  // namespace platform::wayland
