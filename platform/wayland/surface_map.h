// Which of our Wayland surfaces shows what, and where.
//
// Pointer and keyboard events name the wl_surface they happen on and give
// surface-local coordinates in logical pixels; the layer's input wants
// screen points in the program's pixels and, on the real desktop, the
// top-level window of ours under the pointer.  Every part that makes a
// surface of ours (the sprite layer, the icon, menus, dialogs) enters it
// here with its place, and the seat looks events up.
#pragma once

#include <unordered_map>

#include "platform/win16.h"

struct wl_surface;

namespace platform::wayland {

struct SurfacePlace {
    HWND window = 0;              // the top-level window of ours it shows; the desktop window for the sprites
    int originX = 0, originY = 0; // its top-left corner, in screen points of the program's
    int scale = 1;                // logical pixels per program pixel
};

class SurfaceMap {
public:
    void set(wl_surface* s, const SurfacePlace& p) { places_[s] = p; }
    void erase(wl_surface* s) { places_.erase(s); }
    const SurfacePlace* find(wl_surface* s) const {
        auto it = places_.find(s);
        return it == places_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<wl_surface*, SurfacePlace> places_;
};

}  // namespace platform::wayland
