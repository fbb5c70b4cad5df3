// The playground's X events: each kind has its short handler, found in a
// table by event type.  Pointer and keys become the layer's input; the
// window is the screen, so window coordinates are screen coordinates, once
// divided by the scale.
#include <array>

#include "platform/core/desktop_events.h"
#include "platform/x11/playground.h"

namespace platform::x11 {

namespace {

// The pointer can leave the window while a button is held (the implicit
// grab follows it); on the screen it stays at the edge.
int Clamp(int v, int size) {
    return v < 0 ? 0 : v >= size ? size - 1 : v;
}

}  // namespace

void Playground::dispatch(XEvent& e) {
    using Handler = void (Playground::*)(XEvent&);
    static constexpr std::array<Handler, LASTEvent> kHandlers = [] {
        std::array<Handler, LASTEvent> t{};
        t[Expose] = &Playground::onExpose;
        t[ButtonPress] = &Playground::onButton;
        t[ButtonRelease] = &Playground::onButton;
        t[MotionNotify] = &Playground::onMotion;
        t[KeyPress] = &Playground::onKey;
        t[KeyRelease] = &Playground::onKey;
        t[ClientMessage] = &Playground::onClientMessage;
        t[DestroyNotify] = &Playground::onDestroy;
        t[FocusOut] = &Playground::onFocusOut;
        t[MappingNotify] = &Playground::onMapping;
        return t;
    }();
    if (e.type >= 0 && e.type < LASTEvent && kHandlers[static_cast<size_t>(e.type)])
        (this->*kHandlers[static_cast<size_t>(e.type)])(e);
}

void Playground::onMotion(XEvent& e) {
    int x = Clamp(scale_.down(e.xmotion.x), desk_.screenWidth());
    int y = Clamp(scale_.down(e.xmotion.y), desk_.screenHeight());
    if (input_.dragging() && !(e.xmotion.state & Button1Mask)) {
        // The release went elsewhere (a grab taken by the window manager):
        // the drag ends where the button was let go.
        input_.button(Button1, false, x, y, 0, false);
        return;
    }
    input_.motion(x, y);
}

void Playground::onButton(XEvent& e) {
    int x = Clamp(scale_.down(e.xbutton.x), desk_.screenWidth());
    int y = Clamp(scale_.down(e.xbutton.y), desk_.screenHeight());
    input_.button(e.xbutton.button, e.type == ButtonPress, x, y);
}

void Playground::onKey(XEvent& e) {
    input_.key(e.xkey);
}

void Playground::onExpose(XEvent& e) {
    const XExposeEvent& x = e.xexpose;
    window_.expose(x.x, x.y, x.width, x.height);
}

void Playground::onClientMessage(XEvent& e) {
    if (window_.isDeleteRequest(e.xclient)) requestEnd("close");
}

void Playground::onDestroy(XEvent& e) {
    if (e.xdestroywindow.window != window_.id()) return;
    window_.forget();
    requestEnd("destroyed");
}

void Playground::onFocusOut(XEvent&) {
    ShiftChanged(false);
}

void Playground::onMapping(XEvent& e) {
    XRefreshKeyboardMapping(&e.xmapping);
}

}  // namespace platform::x11
