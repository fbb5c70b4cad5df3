// One window of the program's own (its icon, a menu, a box or a dialog) as
// a real X window.
//
// The core draws the window into a surface of palette indices that covers
// `area`, a screen rectangle; the server keeps a copy of the picture in a
// pixmap that is the window's background, so it repaints whatever part of
// the window comes back into view by itself, and no Expose needs an answer.
// What the core drew is sent when the message loop runs dry (push).  An icon
// is shaped to its opaque pixels, so the desktop shows around it.  In the
// tray the window has the size the tray gives it and shows the picture
// scaled to fit; a tray that leaves the window larger than the slot it
// shows (the window's minimum size, kept, in a panel lower than that) gets
// the picture at the largest scale that fits the slot, in the slot's middle.
#pragma once

#include <deque>
#include <utility>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/x11/connection.h"
#include "platform/x11/pictures.h"
#include "platform/x11/scale.h"
#include "platform/x11/window_hints.h"

namespace platform::x11 {

class OwnWindow {
public:
    enum class Kind { DesktopIcon, TrayIcon, Menu, Box };

    // area: in the program's pixels; the X window is `scale` times as large
    // (in a tray, the tray's size).
    OwnWindow(const Connection& conn, PictureWriter& writer, Scale scale, Kind kind,
              const gfx::Rect& area, const WindowHints& hints);
    ~OwnWindow();
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;

    XWindow id() const { return win_; }
    Kind kind() const { return kind_; }
    const gfx::Rect& area() const { return area_; }
    gfx::Surface& surface() { return surface_; }
    bool mapped() const { return mapped_; }

    // The window now covers this screen rectangle; the picture is kept
    // where it still fits.  In the tray only the surface follows.
    void place(const gfx::Rect& area);
    // The tray gave the window this size.
    void resizeInTray(int width, int height);
    // The part of the window the tray shows, in the window's coordinates.
    void shownInTray(const gfx::Rect& part);
    // Where the tray's picture lies in the window.
    gfx::Rect trayPicture() const;
    // The core drew over this screen area.
    void changed(const gfx::Region& screenArea);
    // Sends the pixels drawn since the last push.
    void push();
    void map();
    void unmap();
    // The server says it was mapped or unmapped (by us or by the tray).
    // Returns whether an unmapping was someone else's doing: not the
    // answer to one of our own unmap requests while we want it shown.
    bool mappedIs(bool mapped);
    // Whether we want the window shown and the server last said it is not.
    bool unmappedByOthers() const { return wanted_ && !mapped_; }
    // Another client destroyed the X window: nothing is left to free.
    void lost() { win_ = 0; }

    // Whether a manager's notice that the window is at (x, y) of the root
    // answers one of our own moves; that move and the ones before it are
    // then answered.
    bool answersOwnMove(int x, int y);

    // A point of this X window in the screen coordinates the core uses (in
    // a tray, the picture is scaled).
    std::pair<int, int> toScreen(int x, int y) const;

private:
    void newPicture();
    void setShape(const gfx::Surface& picture, int scale);

    const Connection& conn_;
    PictureWriter& writer_;
    Scale scale_;
    Kind kind_;
    gfx::Rect area_;
    int width_, height_;  // of the X window
    gfx::Rect shown_;     // in a tray: the part of the window it shows
    XWindow win_ = 0;
    Pixmap picture_ = 0;
    GC gc_ = nullptr;
    gfx::Surface surface_;
    gfx::Region changed_;  // surface coordinates
    bool mapped_ = false;
    bool wanted_ = false;                    // mapped by our last request
    int unmapsSent_ = 0;                     // our unmap requests whose notices are still to come
    std::deque<std::pair<int, int>> moves_;  // places asked for (the root's), not yet answered
};

}  // namespace platform::x11
