// The sprite layer's decisions, apart from the requests that carry them out:
// what each sprite shows after a change, and which window of the pool shows
// it.  Kept free of Xlib so that they can be tested on plain values.
//
// The newest sprite owns its whole rectangle; an older one only what newer
// ones leave it.  A sprite that still shows its icon exactly (every opaque
// pixel, nothing newer over it) is shown Whole, by a window that has the
// icon's picture and shape; one partly left is shown as Part, by a window
// with a picture of its own shaped to the opaque pixels it owns; one with no
// pixel left is Gone and gives its window back.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace platform::x11 {

enum class Look { Whole, Part, Gone };

struct PlannedSprite {
    gfx::Rect rect;
    bool touched = true;  // a change reached it since it was last shown
};

struct SpritePlan {
    std::vector<Look> looks;                    // one a sprite; untouched ones stay Whole
    std::vector<std::vector<gfx::Rect>> parts;  // a Part's opaque pixels, screen coordinates
};

// sprites: oldest first.  showsIcon(i): whether the surface shows sprite i's
// icon exactly over its rectangle.  Only touched sprites are looked at,
// newest first.
void PlanLooks(const std::vector<PlannedSprite>& sprites, const gfx::Surface& surface,
               const std::function<bool(std::size_t)>& showsIcon, SpritePlan& plan);

// A window of the pool as the choice sees it.
struct PoolSlot {
    int icon = -1;  // whose picture and shape it has; -1: a picture of its own
    bool inUse = false;
    bool mapped = false;
};

// The window for a sprite of this icon: one given up in this batch (freed)
// when it shows the same picture (the step becomes a move), else a spare
// off the screen with the same picture; -1 (make a new one) while the pool
// has fewer than maxWindows; else the spare whose picture the most spares
// show, and a window given up in this batch only when there is none.  A
// sprite shown as a Part (whole false) takes any window given up first: its
// picture is sent anyway.  -1 when there is none to take.
int ChooseWindow(const std::vector<PoolSlot>& pool, int icon, bool whole,
                 const std::vector<int>& freed, std::size_t maxWindows);

}  // namespace platform::x11
