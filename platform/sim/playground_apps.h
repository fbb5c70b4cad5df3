// The other programs on the playground's desktop: a notepad showing a
// README, a file manager listing a folder, and a clock that tells the
// desktop's time.  Each is a plain window procedure on the layer, so the
// roaches hide under them, and the user drags, minimizes, restores and
// closes them like any window of the old desktop.
#pragma once

#include <vector>

#include "platform/win16.h"

namespace platform::sim {

// Creates the three windows, laid out for a screen of this size, the
// notepad active.  Returns the windows that could be made.
std::vector<HWND> CreatePlaygroundApps(int screenWidth, int screenHeight);

}  // namespace platform::sim
