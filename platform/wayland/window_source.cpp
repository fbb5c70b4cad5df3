#include "platform/wayland/window_source.h"

#include <cstdlib>

#include "platform/wayland/sway_source.h"

namespace platform::wayland {

// sway tells its IPC socket's path to every client it starts.  KWin's
// scripting over D-Bus would be the next source to try here.
std::unique_ptr<WindowSource> OpenWindowSource(std::string& missing) {
    const char* sway = std::getenv("SWAYSOCK");
    if (sway && *sway) return OpenSwaySource(sway, missing);
    missing = "it tells no client where its windows are (sway's IPC is the one way known, and "
              "SWAYSOCK is not set)";
    return nullptr;
}

}  // namespace platform::wayland
