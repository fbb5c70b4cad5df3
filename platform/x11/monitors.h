// Which monitors show the X screen.  The root window spans them all; with
// two monitors of different sizes part of it is on neither, and the core
// keeps the roaches out of that part once it knows the monitors.
#pragma once

#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/x11/connection.h"
#include "platform/x11/scale.h"

namespace platform::x11 {

struct Monitors {
    std::vector<gfx::Rect> rects;  // the program's pixels
    int primary = 0;               // index into rects
    bool operator==(const Monitors&) const = default;
};

// RandR 1.5's monitors (what xrandr --setmonitor shapes), else Xinerama's
// screens, else none: the root is then the one monitor.  Each monitor is
// given as the program's pixels that lie wholly on it.
Monitors ReadMonitors(const Connection& conn, const Scale& scale);

// The program's pixels wholly inside a rectangle of the screen's pixels.
gfx::Rect InsideInProgramPixels(const gfx::Rect& r, const Scale& scale);

}  // namespace platform::x11
