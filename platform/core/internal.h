// Functions the core's files share with each other, and with the simulated
// desktop's drivers (the scenario driver, the state dump, the playground's
// windows), which look into the core's tables by design.  Not part of the
// API, and never for a desktop's backend: a backend talks to the core only
// through desktop.h and desktop_events.h.
#pragma once

#include <functional>
#include <string>

#include "platform/core/context.h"

namespace platform {

// --- windows.cpp
void DestroyWindowTree(HWND hwnd);  // no checks; sends WM_DESTROY bottom-up
HWND TopLevelOf(HWND hwnd);
bool IsDescendant(HWND child, HWND ancestor);
gfx::Rect ClientRectScreen(const Window& w);  // client area in screen coordinates
WNDPROC ProcedureOf(FARPROC cookie);
FARPROC RegisterProcedure(Procedure p);
HWND ChildWindowAt(HWND parent, int x, int y);  // the deepest visible child there, else parent

// --- exposure.cpp
// Visible part of a window (screen coordinates), children's areas excluded
// when clipChildren.
gfx::Region VisibleRegion(HWND hwnd, bool clipChildren = true);
// The same, only within this rectangle.
gfx::Region VisibleRegionWithin(HWND hwnd, const gfx::Rect& within);
// Records where every window was before a change of the window tree; on
// destruction gives every window the part that became visible to its update
// region, and has the desktop repaint its own uncovered background at once.
// Only the area the change touched is looked at.
class ExposureGuard {
public:
    ExposureGuard();
    ~ExposureGuard();
    ExposureGuard(const ExposureGuard&) = delete;
    ExposureGuard& operator=(const ExposureGuard&) = delete;
    void invalidateWhole(HWND hwnd) { wholly_.push_back(hwnd); }
    void skip(HWND hwnd) { skipped_.push_back(hwnd); }

    // A window's place, as the visible regions are worked out from.
    struct Placed {
        gfx::Rect rect;
        bool visible = false;
        bool iconic = false;
        std::vector<HWND> children;
    };

private:
    gfx::Region changedArea() const;
    void swapPlaces();
    Placed* placedBefore(HWND hwnd);  // nullptr: made during the change

    std::vector<std::pair<HWND, Placed>> before_;  // by handle
    std::vector<HWND> topBefore_;
    std::vector<HWND> made_;  // windows made during the change
    std::vector<HWND> wholly_, skipped_;
};

// --- desktop_events.cpp
// After the screen's size or its monitors changed: icons lying on the desktop
// go back in line, and every top-level window of ours is sent
// WM_DISPLAYCHANGE with the screen's size.
void ArrangeIconsAndTell(int width, int height);

// --- monitors.cpp
// The primary monitor, cut to the screen; the whole screen when the desktop
// named no monitor on it.
gfx::Rect PrimaryMonitor();
// The monitor that holds the point, or the nearest one.
gfx::Rect MonitorAt(int x, int y);
// The monitor that shows most of the window's top-level owner; the primary
// one for no owner, a hidden one or one that no monitor shows.
gfx::Rect MonitorOf(HWND hwnd);
// A width x height rectangle centred on the monitor; one larger than the
// monitor lines up with its top-left corner.
gfx::Rect CentredOn(const gfx::Rect& monitor, int width, int height);
// r moved the least that puts it on the monitor; one larger than the monitor
// lines up with its top-left corner.
gfx::Rect KeptOn(const gfx::Rect& monitor, const gfx::Rect& r);
// Whether part of r, on the screen, lies where no monitor shows.
bool TouchesDeadArea(const gfx::Rect& r);
// Whether the part of r on the screen lies on one monitor; always so when
// the desktop named no monitors.
bool OnOneMonitor(const gfx::Rect& r);

// --- zorder.cpp
void Restack(HWND hwnd, HWND insertAfter);  // insertAfter: HWND_TOP, HWND_BOTTOM or a sibling
void ArrangeIcon(Window& w);
void ActivateWindow(HWND hwnd);
bool OnTop(HWND hwnd);  // nothing but topmost and owned windows above it

// --- messages.cpp
// Runs a nested message loop until done() is true (checked after each
// message: whoever makes it true from outside a message posts WM_NULL) or a quit request is seen
// (which is handed on to the loop outside).  Returns false on a quit.
// preDispatch, when given, sees each message first and returns true when it
// has dealt with it (the dialog keyboard: Tab, Enter, Esc).
bool RunModalLoop(const std::function<bool()>& done,
                  const std::function<bool(const MSG&)>& preDispatch = {});
bool InputAllowed(HWND target);
// Handles whatever is pending (posted, paint, due timers) without waiting:
// the windows on a desktop whose program is not running still get painted.
void DispatchPending();
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- timers.cpp
std::optional<std::uint32_t> NextTimerDue();
bool TakeDueTimer(MSG& msg);
void KillWindowTimers(HWND hwnd);

// --- paint.cpp
bool TakePaint(MSG& msg);
void PaintDesktopNow();
void AddUpdate(HWND hwnd, const gfx::Region& screenArea, bool erase);
gfx::Color BrushColor(HBRUSH brush);
DeviceContext* FindDc(HDC hdc);
HDC MakeDc(HWND hwnd, const gfx::Region& clip, int originX, int originY);

// --- defproc.cpp
LRESULT DesktopProc(HWND, UINT, WPARAM, LPARAM);
void PaintDesktopBackground(HDC hdc, const gfx::Region& area);
// An icon's title lies below it, white on dark blue, centred on the icon.
gfx::Rect IconTitleBox(const Window& w);
// What an icon covers on the desktop: the icon and its title, when it has one.
gfx::Rect IconArea(const Window& w);
void DrawIconTitle(const Window& w, gfx::Surface& s, int dx, int dy, const gfx::Region& clip);

// --- resources.cpp
const gfx::Icon* IconPicture(HICON icon);
HICON IconHandle(const std::string& name);

// --- menu.cpp
void TrackSystemMenu(HWND owner, int x, int y);
void DestroyMenusOf(HWND hwnd);

// --- move.cpp
// Move from a system menu: the window follows the arrow keys and the
// pointer until Enter or a left click; Esc puts it back.
void TrackMove(HWND hwnd);
// The top-left corner nearest to (x, y) that keeps the window on the screen:
// an icon with its title below it.
std::pair<int, int> KeepOnScreen(const Window& w, int x, int y);

// --- nonclient.cpp
void PaintNonClient(HWND hwnd);
gfx::Rect ClientFromWindow(const Window& w, const gfx::Rect& windowRect);
gfx::Rect OuterFromClient(DWORD style, const gfx::Rect& client);
LRESULT NonClientButtonDown(HWND hwnd, int x, int y);

}  // namespace platform
