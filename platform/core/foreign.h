// Windows of other programs, as a desktop mirrors them into the layer.
//
// A real desktop keeps the layer's window table in step with its window
// tree: it adds each top-level window it learns of, and reports every change
// of place, stacking, mapping, state and names.  Each change runs through
// the same exposure machinery as the layer's own windows, so a roach under a
// window notices when that window goes away.  Part of what a desktop may
// tell the core (desktop_events.h).
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/win16.h"

namespace platform {

struct ForeignState {
    gfx::Rect rect;           // screen coordinates (the frame, for a managed window)
    bool visible = false;     // mapped and viewable
    bool iconic = false;      // minimized (still mirrored; not visible)
    bool minimizable = true;  // the window manager allows minimizing it
    std::string title;
    std::string className;  // WM_CLASS class part
    HWND owner = 0;         // transient-for, as a layer handle
};

// Adds a window at the top of the stacking order (or directly below
// `below` when given); returns its layer handle.
HWND AddForeignWindow(const ForeignState& state, HWND above = 0);
void UpdateForeignWindow(HWND hwnd, const ForeignState& state);
// Puts hwnd directly below `above` (0: at the top of everything).
void RestackForeignWindow(HWND hwnd, HWND above);
void RemoveForeignWindow(HWND hwnd);
// Another program's window became active; 0: the desktop names none, and
// then a window of ours that the layer made active (before the desktop
// could know of it) stays active.
void SetForeignActiveWindow(HWND hwnd);

// The layer's stacking order of top-level windows, top first: ours, placed
// by the core, among the mirrored ones.
const std::vector<HWND>& StackingOrder();

}  // namespace platform
