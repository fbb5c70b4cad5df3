// Our own windows on Wayland: the icon, its menu, the dialogs and message
// boxes.
//
// On X11 each top-level window of ours is an X window; here each is a
// surface of a role that fits it: the icon a small layer surface at the
// bottom-left of the first output (a Wayland client cannot place a normal
// window), a popup menu an xdg_popup of the icon's surface, a dialog or a
// message box an xdg_toplevel.  Each has a picture the core draws into
// (Desktop::target) and is sent to the compositor when drawing finishes
// (Desktop::flushed).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/desktop.h"
#include "platform/gfx/geometry.h"
#include "platform/win16.h"

namespace platform::wayland {

class Connection;
class SurfaceMap;

class OwnSurfaces {
public:
    // scale: logical pixels per pixel of the program's.  unseenClasses: the
    // program's classes whose windows are never shown (the roaches' own,
    // which only hold a place in the stacking order).
    OwnSurfaces(Connection& conn, SurfaceMap& map, int scale,
                std::vector<std::string> unseenClasses);
    ~OwnSurfaces();
    OwnSurfaces(const OwnSurfaces&) = delete;
    OwnSurfaces& operator=(const OwnSurfaces&) = delete;

    // Desktop's calls for top-level windows of ours other than the desktop
    // window.
    DrawTarget target(HWND topLevel);
    void flushed(HWND topLevel, const gfx::Region& screenArea);
    void windowChanged(HWND hwnd);
    bool userMovable(HWND hwnd);

    // The serial of the last press on a surface of ours, which a popup's grab
    // needs (the seat tells it).
    void pressSerial(unsigned serial);
    // A press on a box's caption: the compositor moves the box from here on,
    // until the button comes up.
    void captionPressed(HWND hwnd, unsigned serial);
    // The box shown with this title; 0 when none is, or more than one (the
    // compositor tells its windows apart by title and process only).
    HWND boxTitled(const std::string& title) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::wayland
