// Reads of many windows at once, each in one round trip.
//
// Asking the server about a window one request at a time costs a round
// trip each, and the mirror's start-up asks about every window on the
// screen several times over: with thousands of windows that was seconds,
// while the server was grabbed and every other program stood still.  Here
// every request of a batch is sent before the first reply is read (XCB
// cookies on the Xlib connection), so a batch costs one round trip however
// many windows it covers.  A window that is gone by then reads as empty,
// without an X error.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

// A window property as it was read: 32-bit items in `longs`, 8-bit ones in
// `bytes` (a 16-bit property keeps neither).  A property of another type
// than the one asked for has its type and no items, as Xlib has it.
struct Property {
    Atom type = 0;
    int format = 0;
    std::vector<unsigned long> longs;
    std::string bytes;
};

struct PropertyQuery {
    XWindow window = 0;
    Atom property = 0;
    Atom type = 0;  // AnyPropertyType for any
};

// Each query's property; nullopt where the window lacks it or is gone.
std::vector<std::optional<Property>> ReadProperties(const Connection& conn,
                                                    const std::vector<PropertyQuery>& queries);

struct WindowAttributes {
    gfx::Rect rect;  // the outer rectangle, borders included, in the parent
    bool mapped = false;
    bool inputOnly = false;
};

// Each window's geometry and map state; nullopt for a window that is gone.
std::vector<std::optional<WindowAttributes>> ReadAttributes(const Connection& conn,
                                                            const std::vector<XWindow>& windows);

// Each window's children, bottom first; none for a window that is gone.
std::vector<std::vector<XWindow>> ReadChildren(const Connection& conn,
                                               const std::vector<XWindow>& windows);

}  // namespace platform::x11
