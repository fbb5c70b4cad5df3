// What a flush of the desktop window changed, for a desktop that shows the
// sprites on a layer of their own (the X11 and Wayland desktops).
//
// A DC from GetDC covers the whole visible desktop although only the sprites
// drawn through it changed; a paint's DC covers its update area, all of it
// erased.  So the sprites drawn since the last flush, when there are any,
// tell what changed: scanning the whole screen for every sprite would cost
// milliseconds a step.
#pragma once

#include "platform/gfx/geometry.h"

namespace platform {

class SpriteDamage {
public:
    // A sprite was drawn over this screen area (Desktop::spriteDrawn).
    void drawn(const gfx::Rect& r) { drawn_.add(r); }

    // The part of a flushed screen area that changed; the sprites drawn are
    // then forgotten.
    gfx::Region changed(const gfx::Region& flushed) {
        if (drawn_.empty()) return flushed;
        gfx::Region area = flushed;
        area.intersect(drawn_);
        drawn_.clear();
        return area;
    }

private:
    gfx::Region drawn_;
};

}  // namespace platform
