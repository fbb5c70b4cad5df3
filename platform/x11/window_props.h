// What the layer needs to know about another program's window, read from
// the properties its client window carries.
//
// Under a reparenting window manager the windows on the root are frames;
// the application's own window, the client, sits inside and carries the
// names and the state (ICCCM WM_STATE, EWMH _NET_WM_*).  These reads are
// round trips, so the mirror makes them only when a window appears or one
// of these properties changes, never on a roach's step; the reads of many
// windows at once share one round trip.  A window that vanishes halfway
// through simply reads as empty.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/x11/connection.h"

namespace platform::x11 {

struct ClientProps {
    bool managed = false;                 // carries WM_STATE: a window manager looks after it
    bool iconicState = false;             // WM_STATE is IconicState
    bool hidden = false;                  // _NET_WM_STATE_HIDDEN
    bool desktopType = false;             // _NET_WM_WINDOW_TYPE_DESKTOP: part of the desktop itself
    bool dockType = false;                // _NET_WM_WINDOW_TYPE_DOCK
    std::optional<bool> minimizeAllowed;  // when the manager publishes allowed actions
    std::string title;
    std::string className;  // the class part of WM_CLASS
    XWindow transientFor = 0;
    bool operator==(const ClientProps&) const = default;
};

// Reads every property above.
ClientProps ReadClientProps(const Connection& conn, XWindow client);
// The same for many windows, in one round trip.
std::vector<ClientProps> ReadClientProps(const Connection& conn,
                                         const std::vector<XWindow>& clients);

// Re-reads the one property that changed.  Returns false when it is not one
// the mirror follows (nothing was read).
bool RereadClientProp(const Connection& conn, XWindow client, Atom property, ClientProps& props);

// Whether the window carries WM_STATE (one round trip).
bool HasWmState(const Connection& conn, XWindow w);
// The same for many windows, in one round trip.
std::vector<bool> HaveWmState(const Connection& conn, const std::vector<XWindow>& windows);

// A window property as 32-bit values (XIDs, atoms, cardinals); empty when
// absent.  nullopt when the window lacks the property altogether.
std::optional<std::vector<unsigned long>> ReadLongs(const Connection& conn, XWindow w, Atom prop,
                                                    Atom type);

}  // namespace platform::x11
