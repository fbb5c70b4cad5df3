// The pointer and the keys on our windows and on the sprites, and the
// grab that holds them for a window of ours while it has the layer's capture.
#include "platform/core/desktop_events.h"
#include "platform/x11/own_windows.h"

namespace platform::x11 {

// The screen's coordinates, in the program's pixels, are the layer's; in a
// tray the icon is shown at the tray's size, so its window's own are
// scaled back.
void OwnWindows::onPointer(XEvent& e, HWND hwnd, OwnWindow& x) {
    bool tray = x.kind() == OwnWindow::Kind::TrayIcon;
    if (e.type == MotionNotify) {
        const XMotionEvent& m = e.xmotion;
        auto [sx, sy] = tray ? x.toScreen(m.x, m.y) : toLayer(m.x_root, m.y_root);
        input_.motion(sx, sy, hwnd);
        return;
    }
    const XButtonEvent& be = e.xbutton;
    auto [sx, sy] = tray ? x.toScreen(be.x, be.y) : toLayer(be.x_root, be.y_root);
    input_.button(be.button, e.type == ButtonPress, sx, sy, hwnd);
}

void OwnWindows::desktopButton(const XButtonEvent& b, HWND desktop) {
    auto [x, y] = toLayer(b.x_root, b.y_root);
    input_.button(b.button, b.type == ButtonPress, x, y, desktop, false);
}

std::pair<int, int> OwnWindows::toLayer(int rootX, int rootY) const {
    return {scale_.down(rootX), scale_.down(rootY)};
}

void OwnWindows::flushMotion() {
    input_.flushMotion();
}

bool OwnWindows::busy() const {
    if (grabbed_) return true;
    for (const auto& [hwnd, x] : windows_) {
        auto kind = x->kind();
        if (x->mapped() && (kind == OwnWindow::Kind::Menu || kind == OwnWindow::Kind::Box))
            return true;
    }
    return false;
}

// The pointer and the keyboard follow the layer's capture: held for the
// window of ours that has it (a menu, an icon being moved) while it is
// shown and may take input, given back as soon as it has not (the menu
// closed, the move ended, a system-modal box came up and wants the keys).
void OwnWindows::holdInput() {
    if (!conn_.alive()) return;
    auto it = windows_.find(InputHolder());
    OwnWindow* holder = it != windows_.end() && it->second->mapped() &&
                                it->second->kind() != OwnWindow::Kind::TrayIcon
                            ? it->second.get()
                            : nullptr;
    if (grabbed_ && (!holder || holder->id() != grabbed_)) ungrab();
    if (holder && !grabbed_) grab(*holder);
}

void OwnWindows::grab(OwnWindow& x) {
    Display* d = conn_.display();
    constexpr unsigned kPointer = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    int p = XGrabPointer(d, x.id(), True, kPointer, GrabModeAsync, GrabModeAsync, None, None,
                         CurrentTime);
    int k = XGrabKeyboard(d, x.id(), True, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (p == GrabSuccess && k == GrabSuccess) {
        grabbed_ = x.id();
        trace_("grabbed", {{"kind", KindName(x.kind())}});
    } else {
        // Someone else holds it for a moment (a manager's click to focus):
        // the next push tries again.
        if (p == GrabSuccess) XUngrabPointer(d, CurrentTime);
        if (k == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
    }
}

void OwnWindows::ungrab() {
    if (!grabbed_) return;
    grabbed_ = 0;
    trace_("ungrabbed", {});
    if (!conn_.alive()) return;
    XUngrabPointer(conn_.display(), CurrentTime);
    XUngrabKeyboard(conn_.display(), CurrentTime);
}

}  // namespace platform::x11
