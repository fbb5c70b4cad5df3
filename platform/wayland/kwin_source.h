// KWin as a window source: a script of ours runs inside KWin and sends us
// the window list over the session bus at every change.
//
// KWin tells no Wayland client where other windows are, but it runs
// JavaScript given to it over D-Bus (org.kde.KWin /Scripting), and a script
// sees every window's frame, stacking place and state, with signals when
// they change, and can call any D-Bus service.  So the source owns a bus
// name of its own, loads the script with that name written into it, and
// takes the lists the script sends (kwin_windows.h) from KWin alone: any
// other program on the bus could call the same method.  The script is
// unloaded when the source ends.
#pragma once

#include <memory>
#include <string>

#include "platform/wayland/window_source.h"

namespace platform::wayland {

// The script's text (kwin_script.js, compiled in).
extern const char kKWinScript[];

// Connects to the session bus and starts the script in KWin; nullptr, and
// why in `missing`, when there is no KWin with scripting there or it sends
// no list.
std::unique_ptr<WindowSource> OpenKWinSource(std::string& missing);

}  // namespace platform::wayland
