// The composite overlay window, which must never count as a window.
//
// A compositing manager draws the screen into the Composite extension's
// overlay window: a child of the root, mapped, as large as the screen and
// above every other window.  Mirrored like any other window it would hide
// the whole desktop, and no roach would ever count as uncovered.  Its id is
// known only by asking Composite, and asking maps the window when nobody
// holds it: it is asked only while a compositor owns _NET_WM_CM_S<screen>,
// and asked again each time that selection changes hands (XFixes tells),
// since a compositor started later or restarted makes a new one.
#pragma once

#include "platform/x11/connection.h"

namespace platform::x11 {

class CompositorOverlay {
public:
    explicit CompositorOverlay(const Connection& conn) : conn_(conn) {}

    // Watches the compositor's selection and reads the overlay's id.
    void start();
    // Whether e tells that the compositor's selection changed hands; the
    // overlay's id is then read again.
    bool changedBy(const XEvent& e);
    // The overlay window while a compositor runs, else 0.
    XWindow window() const { return window_; }

private:
    void read();

    const Connection& conn_;
    Atom selection_ = 0;
    int fixesEvent_ = -1;
    bool composite_ = false;
    XWindow window_ = 0;
};

}  // namespace platform::x11
