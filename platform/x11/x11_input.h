// The pointer and the keys from the X server as the layer's input, shared
// by the real desktop and the playground.
//
// Motion is gathered and handed on once per batch of events, before any
// other input, so a drag costs one move per batch however fast the pointer
// goes.  Buttons 1 to 3 are the left, middle and right buttons; wheels and
// side buttons mean nothing here.  Keys go through TakeKey (keys.h).  Points
// are the screen's, in the program's pixels: the caller has divided them by
// the scale.
#pragma once

#include <optional>

#include "platform/core/input.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

class X11Input {
public:
    // The pointer is at (x, y), over `under` (0: the window the layer finds
    // there); handed on at the next flushMotion() or other input.
    void motion(int x, int y, HWND under = 0) { motion_ = Motion{x, y, under}; }
    // A press or a release of an X button at (x, y).  Before a release the
    // pointer moves there first, unless the window it came from asks for no
    // motion (a sprite's), where the release is all there is.
    void button(unsigned xButton, bool down, int x, int y, HWND under = 0,
                bool moveBeforeRelease = true);
    // A key press or release.
    void key(XKeyEvent& e);
    void flushMotion();

    // The window being dragged by its caption, or 0.
    HWND dragging() const { return input_.dragging(); }

private:
    struct Motion {
        int x, y;
        HWND under;
    };

    Input input_;
    std::optional<Motion> motion_;
};

}  // namespace platform::x11
