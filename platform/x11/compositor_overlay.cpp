#include "platform/x11/compositor_overlay.h"

#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xfixes.h>

#include <string>

namespace platform::x11 {

void CompositorOverlay::start() {
    Display* d = conn_.display();
    int event = 0, error = 0, major = 0, minor = 0;
    // The overlay window came with Composite 0.3.
    composite_ = XCompositeQueryExtension(d, &event, &error) &&
                 XCompositeQueryVersion(d, &major, &minor) && (major > 0 || minor >= 3);
    if (!composite_) return;
    selection_ = conn_.intern("_NET_WM_CM_S" + std::to_string(conn_.screen()));
    if (XFixesQueryExtension(d, &event, &error)) {
        int fixesMajor = 0, fixesMinor = 0;
        XFixesQueryVersion(d, &fixesMajor, &fixesMinor);
        fixesEvent_ = event;
        XFixesSelectSelectionInput(d, conn_.root(), selection_,
                                   XFixesSetSelectionOwnerNotifyMask |
                                       XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
    }
    read();
}

bool CompositorOverlay::changedBy(const XEvent& e) {
    if (fixesEvent_ < 0 || e.type != fixesEvent_ + XFixesSelectionNotify) return false;
    const auto& s = reinterpret_cast<const XFixesSelectionNotifyEvent&>(e);
    if (s.selection != selection_) return false;
    read();
    return true;
}

// The compositor holds the overlay for as long as it runs: our hold on it
// is let go at once, which leaves it mapped, and unmaps it only when the
// compositor went in the meantime.
void CompositorOverlay::read() {
    window_ = 0;
    if (!composite_ || !conn_.alive()) return;
    Display* d = conn_.display();
    if (XGetSelectionOwner(d, selection_) == None) return;
    window_ = XCompositeGetOverlayWindow(d, conn_.root());
    XCompositeReleaseOverlayWindow(d, conn_.root());
}

}  // namespace platform::x11
