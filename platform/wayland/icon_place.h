// Where the icon's layer surface lies on the first output.
//
// A Wayland client cannot place a window; a layer surface it can: anchored
// to an output's top-left corner with margins.  The core lays the icon (with
// its title under it) at the bottom-left of the screen it knows, as the old
// desktop did; the icon goes there if that lies on the first output, and is
// moved just far enough onto it if not (a screen of several outputs), in
// which case the core is told where it really is.
#pragma once

#include "platform/gfx/geometry.h"

namespace platform::wayland {

struct IconPlace {
    int marginLeft = 0, marginTop = 0;  // from the output's corner, logical pixels
    int width = 0, height = 0;          // the surface's size, logical pixels
    gfx::Rect area;                     // where it is, in the program's pixels
};

// area: the icon and its title, in the program's pixels; scale: logical
// pixels per program pixel; output: the first output in the layout.
IconPlace PlaceIcon(const gfx::Rect& area, int scale, const gfx::Rect& output);

}  // namespace platform::wayland
