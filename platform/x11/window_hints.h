// What a window of ours tells the window manager before it is mapped.
//
// Every window of ours that a manager handles (the icon on the desktop or in
// a tray, the boxes and dialogs) names itself, asks for or against the
// keyboard focus, for a frame or none, and for a layer and a type; this file
// says it in the properties the managers read (ICCCM and EWMH), in one
// place.  Menus and the sprite windows are override-redirect: no manager
// sees them, and they carry only what a compositor or a test reads (a name,
// a class, the shadow opt-out).
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

struct WindowHints {
    std::string title = "SkitTrax";
    bool takesFocus = false;    // WM_HINTS input
    bool frame = false;         // false: no decorations (_MOTIF_WM_HINTS)
    bool fixedSize = false;     // the manager may not resize it
    bool closeRequest = false;  // WM_DELETE_WINDOW: the manager's close asks us first
    std::vector<Atom> states;   // _NET_WM_STATE: below, above, sticky, skip taskbar/pager
    Atom type = 0;              // _NET_WM_WINDOW_TYPE, 0 for none
    bool allDesktops = false;   // _NET_WM_DESKTOP 0xFFFFFFFF: on every workspace
    bool noShadow = false;      // _COMPTON_SHADOW 0: compositors that honour it draw none
};

// Sets every property; the window lies at `where` (screen coordinates),
// placed by us, not by the manager.
void DescribeWindow(const Connection& conn, XWindow w, const gfx::Rect& where,
                    const WindowHints& hints);

void SetAtomList(const Connection& conn, XWindow w, Atom property, std::vector<Atom> values);
void SetCardinalList(const Connection& conn, XWindow w, Atom property, Atom type,
                     std::vector<long> values);

// Asks a running manager to make a mapped window of ours the active one.
void RequestActive(const Connection& conn, XWindow w);

}  // namespace platform::x11
