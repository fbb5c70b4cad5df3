// KWin's window list, as our script inside KWin sends it, into the windows
// on screen.
//
// The script (kwin_script.js) runs inside the compositor and answers every
// change with the whole list: one JSON array, bottom of the stacking order
// first, each window an object
//   {"id": 3, "x": 10, "y": 20, "w": 300, "h": 200, "cx": 14, "cy": 50,
//    "pid": 1234, "minimized": false, "current": true, "fullscreen": false,
//    "active": true, "title": "...", "class": "..."}
// where the rectangle is the frame (decorations included), cx and cy
// (optional) where the window's own surface starts inside it, and "current"
// says the window is on the desktop and activity being shown.  Only KWin's
// calls are taken (kwin_source.cpp), but the script runs in whatever KWin
// version the user has, and the titles in it are other programs': the text
// is read as hostile, and a list with anything wrong in it is refused whole
// rather than half used.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wayland/window_source.h"

namespace platform::wayland {

// Bounds on what is believed: a longer text or list is refused, a longer
// title or class cut.
inline constexpr std::size_t kKWinListMaxBytes = 1 << 20;
inline constexpr std::size_t kKWinListMaxWindows = 2048;
inline constexpr std::size_t kKWinTextMaxBytes = 256;

// The windows shown (neither minimized nor elsewhere), bottom first, those
// of the process `ownPid` marked ours; nullopt, and why in `error`
// (one line, naming the window and field), when the text is not such a list.
std::optional<WindowList> KWinWindows(std::string_view listJson, int ownPid, std::string& error);

}  // namespace platform::wayland
