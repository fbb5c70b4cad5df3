/*
 * Creates, moves, maps, hides and destroys the X windows that stand for the core's top-level
 * windows. Drawing comes in through target and flushed, which work on a window's surface at once,
 * while changed handles wait in dirty_ until push hands each to sync. Both paths meet in ensure,
 * which asks the core for the window's present state and makes, replaces or moves its X window to
 * match. The docking state decides whether an icon is a tray or a desktop one, so a tray that
 * comes or goes means a new X window, made by redock.
 */
#include "platform/x11/own_windows.h"

#include <cctype>

#include "platform/core/desktop_events.h"
#include "platform/x11/window_hints.h"

namespace platform::x11 {

namespace {

// The class name Windows gives its popup menus.
constexpr char kMenuClass[] = "#32768";

bool IsIcon(OwnWindow::Kind k) {
    return k == OwnWindow::Kind::DesktopIcon || k == OwnWindow::Kind::TrayIcon;
}

}  // namespace

OwnWindows::OwnWindows(const Connection& conn, PictureWriter& writer, Scale scale, OurWindows& ours,
                       const Mirror& mirror, std::vector<std::string> unseenClasses, TraceFn trace,
                       ClockFn clock)
    : conn_(conn),
      ours_(ours),
      mirror_(mirror),
      trace_(std::move(trace)),
      clock_(std::move(clock)),
      writer_(writer),
      scale_(scale),
      tray_(conn) {
    // kindOf compares these names exactly with classKey, so they are stored upper-cased. The cast
    // to unsigned char keeps toupper defined for bytes above 127.
    for (std::string name : unseenClasses) {
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        unseen_.push_back(std::move(name));
    }
}

// ---- which window is what

std::optional<OwnWindow::Kind> OwnWindows::kindOf(const OwnWindowView& w) {
    for (const std::string& name : unseen_)
        if (w.classKey == name) return std::nullopt;
    // The kind is worked out anew on every call, so the answer for one icon changes with the tray;
    // ensure notices the difference.
    if (w.iconic) {
        return tray_.current() ? OwnWindow::Kind::TrayIcon : OwnWindow::Kind::DesktopIcon;
    }
    if (w.className == kMenuClass) return OwnWindow::Kind::Menu;
    return OwnWindow::Kind::Box;
}

// An icon on the desktop carries its title below it.
gfx::Rect OwnWindows::areaOf(const OwnWindowView& w, OwnWindow::Kind kind) const {
    return kind == OwnWindow::Kind::DesktopIcon ? w.area : w.rect;
}

// ---- the core's side

DrawTarget OwnWindows::target(HWND hwnd) {
    // The second and third values are the screen position of the surface's first pixel. A window
    // without an X window still gets a surface to draw in, from scratch_; one the core no longer
    // knows gets an empty target.
    if (OwnWindow* x = ensure(hwnd)) return {&x->surface(), x->area().left, x->area().top};
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    if (!w) return {};
    gfx::Surface& s = scratch_[hwnd];
    // A side is at least 1, so a 0 by 20 window draws on a 1 by 20 surface. A change of size
    // discards the old pixels.
    if (s.width() != std::max(1, w->rect.width()) || s.height() != std::max(1, w->rect.height()))
        s = gfx::Surface(std::max(1, w->rect.width()), std::max(1, w->rect.height()));
    return {&s, w->rect.left, w->rect.top};
}

// Drawing on a scratch surface ends here, as its handle has no entry in windows_.
void OwnWindows::flushed(HWND hwnd, const gfx::Region& screenArea) {
    auto it = windows_.find(hwnd);
    if (it != windows_.end()) it->second->changed(screenArea);
}

// The X window of a window of ours, made or moved to where the window is
// now; nullptr for a window that is not seen.
OwnWindow* OwnWindows::ensure(HWND hwnd) {
    if (!conn_.alive()) return nullptr;
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    std::optional<OwnWindow::Kind> kind = w ? kindOf(*w) : std::nullopt;
    if (!kind || w->rect.empty() || lostBoxes_.contains(hwnd)) return nullptr;
    auto it = windows_.find(hwnd);
    // The kind is fixed when an OwnWindow is built, so a change of kind needs a new one. drop
    // invalidates the iterator, hence the reset.
    if (it != windows_.end() && it->second->kind() != *kind) {
        drop(hwnd);
        it = windows_.end();
    }
    if (it == windows_.end()) return create(hwnd, *w, *kind);
    OwnWindow& x = *it->second;
    gfx::Rect area = areaOf(*w, *kind);
    if (area != x.area()) {
        x.place(area);
        if (*kind == OwnWindow::Kind::DesktopIcon) drawTitle(hwnd, x);
    }
    return &x;
}

// Makes the X window and registers it but leaves it unmapped; sync maps it. The entry in ours_ is
// what lets take find the handle for an event.
OwnWindow* OwnWindows::create(HWND hwnd, const OwnWindowView& w, OwnWindow::Kind kind) {
    const Atoms& a = conn_.atoms();
    WindowHints hints;
    hints.title = w.title.empty() ? "SkitTrax" : std::string(w.title);
    switch (kind) {
        case OwnWindow::Kind::DesktopIcon:
            // An icon of the old desktop: below every window, on every
            // workspace, lying flat on the desktop as the roaches do.
            hints.states = {a.netWmStateBelow, a.netWmStateSticky, a.netWmStateSkipTaskbar,
                            a.netWmStateSkipPager};
            hints.allDesktops = true;
            hints.noShadow = true;
            // A tiling manager (sway through XWayland, i3) floats a window
            // that cannot be resized instead of tiling it over the screen.
            hints.fixedSize = true;
            break;
        case OwnWindow::Kind::Box:
            hints.takesFocus = true;
            hints.fixedSize = true;
            hints.closeRequest = true;
            hints.type = a.netWmWindowTypeDialog;
            if (w.systemModal) hints.states = {a.netWmStateAbove};
            break;
        case OwnWindow::Kind::TrayIcon:
            hints.fixedSize = true;
            break;
        case OwnWindow::Kind::Menu:
            break;
    }
    auto x = std::make_unique<OwnWindow>(conn_, writer_, scale_, kind, areaOf(w, kind), hints);
    OwnWindow* made = x.get();
    ours_.addShown(made->id(), hwnd);
    windows_[hwnd] = std::move(x);
    if (kind == OwnWindow::Kind::DesktopIcon) drawTitle(hwnd, *made);
    if (kind == OwnWindow::Kind::TrayIcon) {
        tray_.requestDock(made->id(), clock_());
    }
    return made;
}

void OwnWindows::drawTitle(HWND hwnd, OwnWindow& x) {
    // The negated corner turns screen positions into surface ones: with the area starting at 40,
    // screen x 60 falls in column 20.
    DrawIconTitleOf(hwnd, x.surface(), -x.area().left, -x.area().top);
    x.changed(gfx::Region(x.area()));
}

// Destroys the OwnWindow, so a caller's reference to it is dead afterwards. The grab and the trace
// still need the object and come before the erase.
void OwnWindows::drop(HWND hwnd) {
    auto it = windows_.find(hwnd);
    if (it == windows_.end()) return;
    if (grabbed_ == it->second->id()) ungrab();
    if (it->second->mapped()) traceHidden(hwnd, *it->second);
    ours_.dropShown(it->second->id());
    windows_.erase(it);
}

// The order matters: redock marks icons dirty and closeLostBox bars its box from ensure, so both
// run before the dirty handles are synced. Pixels and the grab follow, when the windows are up to
// date.
bool OwnWindows::push() {
    if (tray_.waitEnded(clock_()) && !trayIconViewable()) {
        trace_("dock-failed", {});
        tray_.giveUp();
        redock();
    }
    if (tray_.takeMoved()) {
        for (auto& [hwnd, x] : windows_)
            if (x->kind() == OwnWindow::Kind::TrayIcon) placeInTray(hwnd, *x);
    }
    for (HWND hwnd : std::exchange(unmappedBoxes_, {})) {
        auto it = windows_.find(hwnd);
        if (it != windows_.end() && it->second->unmappedByOthers()) closeLostBox(hwnd);
    }
    bool lowered = false;
    // The set is swapped out first, so a handle marked during the loop waits for the next push.
    // sync stands left of the || because it must run even when lowered is already true.
    for (HWND hwnd : std::exchange(dirty_, {})) lowered = sync(hwnd) || lowered;
    for (auto& [hwnd, x] : windows_) x->push();
    holdInput();
    return lowered;
}

// Returns whether an icon went to the bottom of the stack by itself.
bool OwnWindows::sync(HWND hwnd) {
    std::optional<OwnWindowView> w = OwnTopLevel(hwnd);
    if (!w) scratch_.erase(hwnd);
    // A lost box may have an X window again once the core has hidden or destroyed it.
    if (!w || !w->visible) lostBoxes_.erase(hwnd);
    if (!w || !kindOf(*w)) {
        drop(hwnd);
        return false;
    }
    auto it = windows_.find(hwnd);
    // A hidden window keeps its X window and is only unmapped, ready to be mapped again.
    if (!w->visible || w->rect.empty()) {
        if (it == windows_.end()) return false;
        if (grabbed_ == it->second->id()) ungrab();
        if (it->second->mapped()) traceHidden(hwnd, *it->second);
        it->second->unmap();
        return false;
    }
    OwnWindow* x = ensure(hwnd);
    if (!x || x->mapped()) return false;
    x->map();
    if (x->kind() != OwnWindow::Kind::DesktopIcon || mirror_.wmPresent()) return false;
    // With no manager to keep it there, an icon goes to the bottom itself.
    XLowerWindow(conn_.display(), x->id());
    return true;
}

// Every icon is made again, in the tray or on the desktop as it is now.
void OwnWindows::redock() {
    // The handles are collected first because drop and ensure change windows_ during the second
    // loop.
    std::vector<HWND> icons;
    for (const auto& [hwnd, x] : windows_)
        if (IsIcon(x->kind())) icons.push_back(hwnd);
    for (HWND hwnd : icons) {
        drop(hwnd);
        // The icon is arranged before ensure reads its position. The new surface lacks the old
        // picture, so the icon is invalidated to be painted again, and marked dirty so that sync
        // maps it.
        ArrangeIconAgain(hwnd);
        ensure(hwnd);
        dirty_.insert(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// A handle with no X window counts as movable.
bool OwnWindows::userMovable(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() || it->second->kind() != OwnWindow::Kind::TrayIcon;
}

}  // namespace platform::x11
