// The mirror of the X server's top-level windows, kept in the layer's
// window table as other programs' windows.
//
// One query of the root's children at start; from then on the mirror
// follows the root's SubstructureNotify events (create, destroy, map,
// unmap, configure with its above-sibling, reparent, circulate) and the
// property changes of each client window, so that answering a roach's
// questions (which window is under this point, what is below that one)
// costs no round trip: the core answers them from its table.  Round trips
// happen only when a window appears or one of its followed properties
// changes.
//
// Each child of the root is one entry, a window manager's frame or a bare
// window.  Its client, the window carrying WM_STATE inside a frame (or the
// child itself), gives the class, the title, the state, the type and the
// allowed actions.  An entry is mirrored into the layer when it is mapped or
// managed, unless it is one of ours, input-only, or of the desktop type: the
// desktop-type windows and the root are the desktop.  Windows on other
// workspaces are unmapped, so they cover nothing.  A compositor's overlay
// window is not mirrored either: it shows the desktop, it hides nothing.
//
// The layer's stacking list also holds the program's own windows, placed by
// the core.  The mirror never moves those: it only keeps the foreign windows
// in their X order relative to each other, moving a window that changed to
// just above its nearest mirrored neighbour below (or just below its
// neighbour above), which leaves the own windows where the core put them.
// That choice, and where the sprite windows belong, are made on plain
// values in stacking.h.  Which X windows are ours (never mirrored) is the
// OurWindows table it is given.
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/foreign.h"
#include "platform/gfx/geometry.h"
#include "platform/win16.h"
#include "platform/x11/batch_reads.h"
#include "platform/x11/compositor_overlay.h"
#include "platform/x11/our_windows.h"
#include "platform/x11/scale.h"
#include "platform/x11/stacking.h"
#include "platform/x11/window_props.h"

namespace platform::x11 {

class Mirror {
public:
    // scale: the program sees every window's rectangle that many times
    // smaller, rounded outwards.
    // ours: the windows never mirrored; the sprites among them are kept
    // between the desktop and the rest.
    Mirror(Connection& conn, const OurWindows& ours, Scale scale = Scale())
        : conn_(conn), ours_(ours), scale_(scale) {}

    // Selects the root's events and reads the whole tree.  Needs the
    // layer's context to be current.  Between its reads it asks stop()
    // whether to give up (the program is asked to end): the mirror is then
    // left unfinished, for a program that ends.
    void start(const std::function<bool()>& stop);

    void created(const XCreateWindowEvent& e);
    void destroyed(const XDestroyWindowEvent& e);
    void mapped(const XMapEvent& e);
    void unmapped(const XUnmapEvent& e);
    // Returns whether the window changed its place in the stacking order.
    bool configured(const XConfigureEvent& e);
    void reparented(const XReparentEvent& e);
    void circulated(const XCirculateEvent& e);
    void propertyChanged(const XPropertyEvent& e);
    void focusChanged();

    // Asks the window manager to minimize a mirrored window; false when
    // the window may not be minimized (see the .cpp).
    bool minimize(HWND hwnd);

    // Whether a window manager runs (it publishes _NET_SUPPORTING_WM_CHECK).
    bool wmPresent() const { return wmPresent_; }

    // Where the sprite windows belong: just above the topmost desktop-type
    // window, else just below the lowest other mapped window.
    SpritePlace spritePlace() const;
    // Whether a sprite window lies below a desktop-type window or above
    // another mapped window that is not part of the desktop.
    bool spritesMisplaced() const;

private:
    struct Entry {
        XWindow id = 0;
        XWindow client = 0;  // carries the names and the state; may be id itself
        gfx::Rect rect;
        bool mapped = false;
        bool inputOnly = false;
        ClientProps props;
        HWND hwnd = 0;
        ForeignState shown;  // what the layer was last told
    };

    Entry* find(XWindow w);
    const Entry* find(XWindow w) const;
    Entry* entryOfClient(XWindow client);
    XWindow rootChildOf(XWindow w);
    bool ours(const Entry& e) const;
    static bool shows(const Entry& e);
    bool wanted(const Entry& e) const;
    ForeignState stateOf(const Entry& e) const;

    Entry& add(XWindow id, const WindowAttributes& a);
    void follow(Entry& e, XWindow client);
    void adoptClient(Entry& e, XWindow client);
    void findClient(Entry& e);
    void remove(XWindow id);
    void restack(XWindow id, XWindow sibling);  // directly above sibling; 0: bottom
    void raiseToTop(XWindow id);

    void sync(Entry& e);
    void place(Entry& e);
    HWND mirroredNeighbour(XWindow id, int direction) const;
    const std::vector<StackedWindow>& stacked() const;
    void syncOwnersOf(XWindow client);

    void readWmCheck();
    void readActive();
    void setActive(XWindow w);

    Connection& conn_;
    const OurWindows& ours_;
    Scale scale_;
    std::vector<XWindow> order_;  // the root's children, bottom first
    std::unordered_map<XWindow, Entry> entries_;
    std::unordered_map<XWindow, XWindow> clientToEntry_;
    mutable std::vector<StackedWindow> stacked_;  // scratch: the root's children, bottom first
    bool wmPresent_ = false;
    bool netActive_ = false;  // the manager publishes _NET_ACTIVE_WINDOW
    XWindow activeX_ = 0;     // the active window as X names it
    HWND active_ = 0;
};

}  // namespace platform::x11
