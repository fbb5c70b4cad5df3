// Application windows of other programs on the simulated desktop: plain
// overlapped windows with a frame, a caption and a white client area, which
// the roaches use as cover.
#pragma once

#include <string>

#include "platform/win16.h"

namespace platform::sim {

struct AppWindowPlan {
    std::string name;  // title, and the class unless className is set
    std::string className;
    int x = 0, y = 0, width = 0, height = 0;
    bool minimizeBox = true, hidden = false, iconic = false, topmost = false;
    HWND parent = 0, owner = 0;
};

// Creates the window (registering its class on first use); 0 on failure.
HWND CreateAppWindow(const AppWindowPlan& plan);

}  // namespace platform::sim
