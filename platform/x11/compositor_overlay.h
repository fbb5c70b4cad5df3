// The composite overlay window, which must never count as a window.
//
// A compositing manager draws the screen into the Composite extension's
// overlay window: a child of the root, mapped, as large as the screen and
// above every other window.  Mirrored like any other window it would hide
// the whole desktop, and no roach would ever count as uncovered.  Asking
// Composite for its id is no way to know it: the request makes the window,
// and maps it over the screen, when no compositor holds it (xcompmgr draws
// on the root and never does).  But it is the one child of the root that
// the server itself makes, so its id lies in the server's own range of
// resource ids, never in a client's: that is asked of nobody.
#pragma once

#include "platform/x11/connection.h"

namespace platform::x11 {

// Whether w, a child of the root, is the composite overlay window.
bool IsCompositeOverlay(const Connection& conn, XWindow w);

}  // namespace platform::x11
