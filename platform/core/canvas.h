// A device context opened up for the layer's own drawing code: the surface,
// the clip in surface coordinates, and the two offsets that lead there.
#pragma once

#include <optional>

#include "platform/gfx/surface.h"
#include "platform/win16.h"

namespace platform {

struct Canvas {
    gfx::Surface* surface;
    gfx::Region clip;  // surface coordinates
    int dx, dy;        // surface = screen + (dx, dy)
    int ox, oy;        // screen position of the DC's (0, 0)

    // Screen rectangle to surface rectangle.
    gfx::Rect map(const gfx::Rect& screen) const { return screen.offset(dx, dy); }
};

std::optional<Canvas> CanvasOf(HDC hdc);

}  // namespace platform
