// The program's own windows on the real desktop: each top-level window of
// ours that people are meant to see becomes an X window (OwnWindow), and the
// pointer and the keys that reach those windows, or the sprite layer, become
// the layer's input.
//
// The core reports every change of a window (windowChanged); the changed
// windows are brought in line when the message loop runs dry: created,
// moved, mapped, unmapped or destroyed, their new pixels sent.  An icon
// docks in the system tray when there is one and lies on the desktop at the
// bottom left, with its title under it, when there is none; it moves
// between the two as trays come and go.  The core's idea of where the icon
// is follows the tray, so that a roach hiding under the icon hides where it
// really is.  A menu is an override-redirect window.  The window of ours
// that has the layer's capture holds the pointer and the keyboard: a menu
// while it is up, so that a click anywhere else closes it, and the icon
// while Move from its menu moves it (never an icon in a tray: the tray
// places it, so Move is grey there).  A box
// or a dialog is an undecorated window that takes the keyboard focus, above
// other windows when it is system-modal.  Windows of the classes the
// program names as unseen (the roaches' own, which only hold a place in the
// stacking order) get no X window at all.
//
// The server knows which window a press lands on better than the layer's
// table does, so input names that window to the shared input logic
// (x11_input.h, platform/core/input.h).
//
// One job a file: keeping the X windows in line with the layer's (here),
// their X events (own_windows_events.cpp), the pointer, the keys and the
// grabs (own_windows_input.cpp), the icon in a tray (own_windows_tray.cpp,
// with the docking state in tray.h), and what the trace says of them
// (own_windows_trace.cpp).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/desktop.h"
#include "platform/core/desktop_events.h"
#include "platform/x11/mirror.h"
#include "platform/x11/our_windows.h"
#include "platform/x11/own_window.h"
#include "platform/x11/pictures.h"
#include "platform/x11/tray.h"
#include "platform/x11/x11_input.h"

namespace platform::x11 {

class OwnWindows {
public:
    using TraceFn = std::function<void(const char*, nlohmann::ordered_json)>;
    using ClockFn = std::function<std::uint32_t()>;  // the desktop's clock

    // scale: each of our windows is shown that many times as large, and
    // every position the server gives is divided by it.
    // mirror: whether a window manager runs.
    OwnWindows(const Connection& conn, PictureWriter& writer, Scale scale, OurWindows& ours,
               const Mirror& mirror, std::vector<std::string> unseenClasses, TraceFn trace,
               ClockFn clock);

    DrawTarget target(HWND topLevel);
    void flushed(HWND topLevel, const gfx::Region& screenArea);
    void changed(HWND hwnd) { dirty_.insert(hwnd); }
    // Brings the changed windows in line and sends their pixels.  Returns
    // whether an icon went to the bottom of the stack (with no manager),
    // where the sprite layer must go below it again.
    bool push();

    // Events on our windows, and the tray's announcements; false when the
    // event is not ours.
    bool take(XEvent& e);
    // A press or a release on a sprite: the desktop's.
    void desktopButton(const XButtonEvent& b, HWND desktop);
    // Motion is gathered and handed on once per batch of events.
    void flushMotion();
    // When push() wants to run again by itself (a dock request that may
    // never be answered), on the desktop's clock.
    std::optional<std::uint32_t> wakeAt() const { return tray_.wakeAt(); }

    // Whether a menu, a box or a dialog is up, or the icon is being moved:
    // keys and the pointer there want an answer at once.
    bool busy() const;
    // Whether the user may move the window: not an icon in a tray.
    bool userMovable(HWND hwnd) const;

    // A window on the root moved: the tray's, perhaps.
    void rootChildMoved(XWindow w);
    // The screen's size or its monitors are changing: for a while, a
    // manager that moves our windows is keeping them on the screen, not
    // following the user.
    void screenLayoutChanging() { layoutChangedAt_ = clock_(); }

private:
    std::optional<OwnWindow::Kind> kindOf(const OwnWindowView& w);
    gfx::Rect areaOf(const OwnWindowView& w, OwnWindow::Kind kind) const;
    OwnWindow* ensure(HWND hwnd);
    OwnWindow* create(HWND hwnd, const OwnWindowView& w, OwnWindow::Kind kind);
    void drop(HWND hwnd);
    bool sync(HWND hwnd);
    void drawTitle(HWND hwnd, OwnWindow& x);

    void onPointer(XEvent& e, HWND hwnd, OwnWindow& x);
    std::pair<int, int> toLayer(int rootX, int rootY) const;  // a point of the root's
    void onMapped(HWND hwnd, OwnWindow& x, bool mapped);
    void onMessage(const XClientMessageEvent& e, HWND hwnd, OwnWindow& x);
    void onDestroyedByOthers(HWND hwnd, OwnWindow& x);
    void closeLostBox(HWND hwnd);
    void onTrayGeometry(HWND hwnd, OwnWindow& x, const XConfigureEvent& c);
    void onReparent(HWND hwnd, OwnWindow& x, const XReparentEvent& r);
    void placeInTray(HWND hwnd, OwnWindow& x);
    void onTrayIconMapped(HWND hwnd, OwnWindow& x);
    void onMovedByManager(HWND hwnd, OwnWindow& x, const XConfigureEvent& c);
    void redock();
    bool trayIconViewable() const;  // the icon is in a tray that can be seen
    void holdInput();
    void grab(OwnWindow& x);
    void ungrab();

    // own_windows_trace.cpp
    static nlohmann::ordered_json RectJson(const gfx::Rect& r);
    static const char* KindName(OwnWindow::Kind k);
    void traceShown(HWND hwnd, const OwnWindow& x);
    void traceHidden(HWND hwnd, const OwnWindow& x);

    const Connection& conn_;
    OurWindows& ours_;
    const Mirror& mirror_;
    std::vector<std::string> unseen_;  // upper-cased
    TraceFn trace_;
    ClockFn clock_;
    PictureWriter& writer_;
    Scale scale_;
    Tray tray_;
    std::map<HWND, std::unique_ptr<OwnWindow>> windows_;
    std::set<HWND> dirty_;
    std::optional<std::uint32_t> layoutChangedAt_;  // on the desktop's clock
    std::set<HWND> unmappedBoxes_;          // hidden by another client, to be judged on push
    std::set<HWND> lostBoxes_;              // closed for that: no X window until they go
    std::map<HWND, gfx::Surface> scratch_;  // unseen windows draw here
    X11Input input_;
    XWindow grabbed_ = 0;
};

}  // namespace platform::x11
