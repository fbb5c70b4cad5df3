// Mouse and keyboard input, on every desktop: turns a press, a release, a
// motion or a key at the screen into the messages the windows there expect,
// as the old system's input queue did.
//
// A press goes to the window that has the capture, else to the window under
// the point: in screen coordinates to the desktop, in client coordinates to a
// client area or an icon, and as WM_NCLBUTTONDOWN to a frame (where
// DefWindowProc handles the caption's boxes).  A press on a captioned window
// activates it first.  The scenario driver sends whole clicks; the
// playground and the real desktop send real downs, motions and ups, and with
// those a left press on a caption drags the window until the button comes up.
//
// On the real desktop the server knows which window is under the pointer
// better than the layer's table does (the stacking of the program's own
// windows among other programs' windows is the server's): its answer comes
// as `under`, a top-level window of ours or the desktop.
//
// Two double clicks need the input side, because the first click of each
// opens a system menu that then holds the capture: a second click on the same
// icon restores it, a second click on a system-menu box closes its window.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win16.h"

namespace platform {

enum class Button { Left, Right, Middle };

class Input {
public:
    // A press and a release at once, at a screen point.
    void press(Button b, int x, int y);
    void buttonDown(Button b, int x, int y, HWND under = 0);
    void buttonUp(Button b, int x, int y, HWND under = 0);
    // The pointer is now at (x, y): drags a window, or tells the window under
    // it (or the one holding the capture) with WM_MOUSEMOVE.
    void mouseMove(int x, int y, HWND under = 0);
    // A key to the focused window, else the active one; ch < 0 when the key
    // types no character.
    void key(WPARAM vk, int ch);

    // The window being dragged by its caption, or 0.
    HWND dragging() const { return drag_ ? drag_->window : 0; }

private:
    struct Drag {
        HWND window;
        int dx, dy;  // from the window's corner to the pointer
    };
    // The last left press on an icon or a system-menu box.
    struct MenuPress {
        HWND window = 0;
        std::uint32_t time = 0;
        int x = 0, y = 0;
    };
    bool secondMenuClick(int x, int y, HWND under);
    void startDrag(HWND top, int x, int y);

    std::optional<Drag> drag_;
    MenuPress menuPress_;
};

}  // namespace platform
