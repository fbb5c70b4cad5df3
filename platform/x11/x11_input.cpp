/*
 * Turns X button and key events into calls on one Input, sending any gathered motion first so that
 * order is kept.
 */
#include "platform/x11/x11_input.h"

#include "platform/x11/keys.h"

namespace platform::x11 {

namespace {

// Other numbers, such as a wheel's 4 and 5, give nullopt, and button() drops them.
std::optional<Button> ButtonOf(unsigned xButton) {
    switch (xButton) {
        case Button1:
            return Button::Left;
        case Button2:
            return Button::Middle;
        case Button3:
            return Button::Right;
    }
    return std::nullopt;
}

}  // namespace

void X11Input::button(unsigned xButton, bool down, int x, int y, HWND under,
                      bool moveBeforeRelease) {
    // Even an ignored button delivers the waiting move.
    flushMotion();
    std::optional<Button> b = ButtonOf(xButton);
    if (!b) return;
    if (down) {
        input_.buttonDown(*b, x, y, under);
        return;
    }
    if (moveBeforeRelease) input_.mouseMove(x, y, under);
    input_.buttonUp(*b, x, y, under);
}

void X11Input::key(XKeyEvent& e) {
    flushMotion();
    TakeKey(e, input_);
}

void X11Input::flushMotion() {
    if (!motion_) return;
    Motion m = *motion_;
    // Emptied before the call, so a flush from inside mouseMove cannot send it twice.
    motion_.reset();
    input_.mouseMove(m.x, m.y, m.under);
}

}  // namespace platform::x11
