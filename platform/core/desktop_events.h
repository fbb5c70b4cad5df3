// What a desktop may tell the core, and what it may ask of it.
//
// desktop.h is the core's side: the calls the core makes on a desktop.
// This is the other side, and with desktop.h it is all a desktop sees of the
// core.  A desktop never touches the layer's window table itself: it reports
// what happened on its screen through these calls, and each of them runs
// through the same exposure machinery as a change the program makes, so a
// roach under a window notices when that window goes.
//
//   input        a press, a release, a motion, a key: Input (input.h), and
//                the shift state below
//   cover        other programs' windows, their places, stacking, states
//                and the active one, and the layer's stacking order they
//                are kept in: foreign.h
//   the screen   its size changed: ScreenSizeChanged; its monitors:
//                MonitorsChanged
//   our windows  moved by someone else (a window manager): OwnWindowMoved,
//                or OwnWindowKeptOnScreen when the screen's layout changed;
//                an icon shown where the desktop put it (a tray): IconShownAt;
//                an icon given back its place on the layer's desktop:
//                ArrangeIconAgain
//   ending       the program's own Close: RequestClose
//
// What a desktop may read: its windows of ours (OwnTopLevel), who holds the
// pointer (InputHolder), what a box says, which menu rows are grey and a
// window's title (for a trace), an icon's name, and an icon's title drawn
// onto a picture; the desktop window is GetDesktopWindow() (win16.h).  The
// sprites on the desktop come to the desktop through Desktop::spriteDrawn.
//
// A run on a desktop is set up as x11_main.cpp does it: a Context on the
// desktop (context.h), its desktop window (session.h), then the program.
// Those are the run's business, not the backend's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/foreign.h"
#include "platform/core/input.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/win16.h"

namespace platform {

// ---- what a desktop tells the core

// The screen is now this size (in the program's pixels): the desktop window
// follows, icons that lie on the desktop line up along its new bottom, and
// every top-level window of ours is sent WM_DISPLAYCHANGE.  The desktop's own
// picture of the screen must have its new size already: the uncovered
// background is painted before this returns.
void ScreenSizeChanged(int width, int height);

// The monitors that show the screen (program's pixels, screen coordinates)
// and which of them is primary.  Part of the screen may lie on none of them;
// the layer keeps everything it places out of that part, and the program's
// desktop icon goes to the bottom-left of the primary monitor.  An empty list
// (or no call at all) is one monitor that is the whole screen; a primary out
// of range is the first.  The screen's size stays what ScreenSizeChanged
// said: call that first when both changed.  As with a new size, every
// top-level window of ours is sent WM_DISPLAYCHANGE; nothing happens when
// the list is the same as before.
void MonitorsChanged(std::vector<gfx::Rect> monitors, int primary);

// Someone else moved a top-level window of ours (a window manager's
// Alt+drag): the window goes there as SetWindowPos puts it, as if the user
// had moved it.  Returns false when it is there already (the notice of a
// move of ours) or is not a top-level window of ours.
bool OwnWindowMoved(HWND hwnd, int x, int y);

// A window manager moved a top-level window of ours by itself, to keep it on
// a screen whose layout was changing (monitors switched off before the screen
// shrinks): the window goes there, but nobody chose that place, so an icon
// goes back at once to the place it had (lined up, or where the user put it)
// on the screen the layer knows, and again on each new screen the desktop
// reports.  Returns as OwnWindowMoved.
bool OwnWindowKeptOnScreen(HWND hwnd, int x, int y);

// The desktop shows an icon of ours at this place of its own choosing (a
// system tray): the layer's table follows quietly, so that the icon's menu
// opens there and a roach hiding under it hides where it really is.
// Returns the icon's rectangle there; empty when hwnd is no icon.
gfx::Rect IconShownAt(HWND hwnd, int x, int y);

// The icon lies again where the layer puts icons on its desktop (a tray
// that showed it went away).
void ArrangeIconAgain(HWND hwnd);

// Whether Shift is down; the dialog manager reads it when Tab arrives.
void ShiftChanged(bool down);

// Chooses Close from the system menu of the program's main window (the
// top-level window of ours of this class), so the program's own teardown
// runs.  Returns false when there is no such window.
bool RequestClose(std::string_view mainClass);

// ---- what a desktop may ask

// A top-level window of ours as a desktop shows it.  The views point into
// the core's table: read them at once.
struct OwnWindowView {
    HWND handle = 0;
    std::string_view className;
    std::string_view classKey;  // the class name upper-cased
    std::string_view title;
    gfx::Rect rect;  // screen coordinates; the icon's own while iconic
    gfx::Rect area;  // what it covers: an icon with its title below it
    bool visible = false;
    bool iconic = false;
    bool systemModal = false;
};

// nullopt for another program's window, a child, the desktop window, or a
// handle that is gone.
std::optional<OwnWindowView> OwnTopLevel(HWND hwnd);

// The window of ours that should hold the pointer and the keyboard: the one
// with the capture, while it may take input.  0 when none.
HWND InputHolder();

// What a box says: a message box its text, a dialog the texts of its
// children, top first.
std::vector<std::string> WindowTexts(HWND hwnd);

// The rows of the system menu a popup shows that are grey, as written
// (with their &).
std::vector<std::string> GreyedMenuRows(HWND popup);

// Any window's title, ours or another program's; empty when it is gone.
std::string WindowTitle(HWND hwnd);

// The name an icon was loaded by; empty when unknown.
std::string IconName(HICON icon);

// Draws an icon's title (white on dark blue, centred below it) onto a
// picture whose pixel (0, 0) lies at screen point (-dx, -dy).
void DrawIconTitleOf(HWND hwnd, gfx::Surface& s, int dx, int dy);

}  // namespace platform
