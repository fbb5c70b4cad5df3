#include "platform/x11/compositor_overlay.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

namespace platform::x11 {

// Each client's ids share the bits above the resource id mask, its base;
// the server's own base is 0 (the root windows, the overlay windows).
bool IsCompositeOverlay(const Connection& conn, XWindow w) {
    const xcb_setup_t* setup = xcb_get_setup(XGetXCBConnection(conn.display()));
    return w && (w & ~static_cast<XWindow>(setup->resource_id_mask)) == 0;
}

}  // namespace platform::x11
