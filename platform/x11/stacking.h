// The mirror's stacking decisions on plain values, apart from the X events
// and requests around them: where the sprite windows belong among the root's
// children, whether they have been pushed out of that place, and where a
// mirrored window goes in the layer's own stacking list.
//
// The sprites lie above the desktop and below everything else: just above
// the topmost window of the desktop type (a file manager's desktop), which
// hides whatever lies below it; else just below the lowest other window
// that shows.
#pragma once

#include <optional>
#include <vector>

#include "platform/win16.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

// A child of the root as the decisions see it.
struct StackedWindow {
    XWindow id = 0;
    bool shows = false;        // mapped, and not input-only
    bool desktopType = false;  // of the desktop type and not ours: the desktop
    bool sprite = false;       // one of the sprite layer's
};

// Where the sprite windows belong in the root's stacking order: just above
// the topmost desktop-type window when there is one, else just below the
// lowest other window, else at the bottom.
struct SpritePlace {
    XWindow aboveDesktop = 0;
    XWindow belowWindow = 0;
    bool operator==(const SpritePlace&) const = default;
};

// bottomFirst: the root's children, bottom first.
SpritePlace SpritePlaceIn(const std::vector<StackedWindow>& bottomFirst);

// Whether a sprite lies below the topmost desktop window, or above another
// shown window that is not hidden by that desktop window.
bool SpritesMisplacedIn(const std::vector<StackedWindow>& bottomFirst);

// Where a mirrored window goes in the layer's stacking list (top first, our
// own windows among the mirrored ones): between its nearest mirrored
// neighbours in the X order, `below` (under it) and `above` (over it),
// either of them 0 when there is none.  Returns the window of the list it
// goes directly below (0: the top), or nullopt when it already lies
// between the two.  A window not in the list yet is placed just as well.
std::optional<HWND> ForeignPlace(const std::vector<HWND>& topFirst, HWND window, HWND below,
                                 HWND above);

}  // namespace platform::x11
