// Windows of other programs, as a desktop mirrors them into the layer.
//
// The X11 desktop keeps the layer's window table in step with the real
// window tree: it adds each top-level window it learns of, and reports
// every change of place, stacking, mapping, state and names.  Each change
// runs through the same exposure machinery as the layer's own windows, so a
// roach under a window notices when that window goes away.
#pragma once

#include <string>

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
void LowerForeignWindow(HWND hwnd);  // to the bottom
void RemoveForeignWindow(HWND hwnd);
void SetForeignActiveWindow(HWND hwnd);  // 0: none
const ForeignState* ForeignStateOf(HWND hwnd);

}  // namespace platform
