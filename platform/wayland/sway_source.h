// sway as a window source: its window tree asked for over one socket, its
// window and workspace events read from another.
//
// sway 1.7 sends no event when a floating window is moved or resized, by
// a command or by the pointer: the events say when to ask at once, and the
// caller asks on a timer besides (window_source.h).
#pragma once

#include <memory>
#include <string>

#include "platform/wayland/window_source.h"

namespace platform::wayland {

// Connects to sway's IPC socket at `socketPath`; nullptr, and why in
// `missing`, when nothing there answers as sway does.
std::unique_ptr<WindowSource> OpenSwaySource(const std::string& socketPath, std::string& missing);

}  // namespace platform::wayland
