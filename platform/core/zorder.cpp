// Stacking, showing, hiding, moving, minimizing and activating windows.
//
// Every change runs inside an ExposureGuard, so that whatever a change
// uncovers is repainted: this is what makes a roach under a window notice
// that the window has gone.
#include <algorithm>

#include "platform/core/dialog_class.h"
#include "platform/core/internal.h"

namespace platform {

// Window order here is list position: the front of a sibling list is the top of the stack.
// ShowWindow and SetWindowPos change the visible flag, the rectangle or the list position while an
// ExposureGuard is open, and pass activation on to ActivateWindow or ActivateNext after that guard
// has closed. Activation and focus send messages, whose handlers can re-enter this code, so the
// shared state in Context is updated before they go out. Minimizing swaps a window's rectangle for
// an icon's and keeps the old one for restoring.
static constexpr int kIconSpacing = 76;
static constexpr int kIconTitleRoom = 22;

// Returns the live list, not a copy, so Restack edits the real order. The handle must exist, since
// it goes through get rather than find.
static std::vector<HWND>& SiblingList(HWND hwnd) {
    Context& c = ctx();
    Window& w = c.get(hwnd);
    return w.parent ? c.get(w.parent).children : c.topLevel;
}

void Restack(HWND hwnd, HWND insertAfter) {
    Context& c = ctx();
    auto& list = SiblingList(hwnd);
    if (insertAfter == hwnd) return;
    // An insertAfter that is not a sibling leaves the order alone. This has to be settled before
    // the erase below, or the window would already be out of its list.
    if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        std::find(list.begin(), list.end(), insertAfter) == list.end())
        return;
    std::erase(list, hwnd);
    if (insertAfter == HWND_BOTTOM) {
        list.push_back(hwnd);
    } else if (insertAfter == HWND_TOP) {
        // Raising stops below the leading topmost windows unless this one is topmost too: with A
        // topmost, raising C in [A, B, C] gives [A, C, B].
        auto pos = list.begin();
        if (!c.get(hwnd).topmost)
            while (pos != list.end() && c.get(*pos).topmost) ++pos;
        list.insert(pos, hwnd);
    } else {
        // The position is searched for again because the erase may have shifted it.
        list.insert(std::find(list.begin(), list.end(), insertAfter) + 1, hwnd);
    }
    c.desktop.windowChanged(hwnd);
}

// As high as activating it would put it: above it lie only windows kept
// above all others (unless it is one of them) and windows it owns.
bool OnTop(HWND hwnd) {
    Context& c = ctx();
    const Window& w = c.get(hwnd);
    for (HWND t : SiblingList(hwnd)) {
        if (t == hwnd) return true;
        const Window& o = c.get(t);
        if (o.visible && (w.topmost || !o.topmost) && o.owner != hwnd) return false;
    }
    return true;
}

// A slot counts as taken just when an icon's corner matches it exactly, so an icon moved elsewhere
// frees its slot, while a hidden icon still holds one.
static bool IconSlotTaken(int x, int y, HWND except) {
    for (HWND t : ctx().topLevel) {
        Window& o = ctx().get(t);
        if (t != except && o.iconic && o.rect.left == x && o.rect.top == y) return true;
    }
    return false;
}

// Icons line up along the bottom of the primary monitor from its left, with room
// for their titles below them; an icon that was moved goes back where it
// was put, kept on the screen.
void ArrangeIcon(Window& w) {
    int size = GetSystemMetrics(SM_CXICON);
    if (w.iconPlace) {
        auto [px, py] = *w.iconPlace;
        w.rect = {px, py, px + size, py + size};  // KeepOnScreen measures the icon there
        auto [x, y] = KeepOnScreen(w, px, py);
        // Only the rectangle is corrected; iconPlace keeps the place that was asked for.
        w.rect = w.rect.offset(x - px, y - py);
        return;
    }
    gfx::Rect monitor = PrimaryMonitor();
    int y = monitor.bottom - size - kIconTitleRoom;
    for (int slot = 0;; ++slot) {
        // Centres the icon in its 76-pixel slot: with a 32-pixel icon and the monitor's left at 0,
        // slot 0 starts at 22 and slot 1 at 98.
        int x = monitor.left + slot * kIconSpacing + (kIconSpacing - size) / 2;
        // The first slot past the right edge is accepted without a check, which ends the loop when
        // the row is full.
        if (x + size > monitor.right || !IconSlotTaken(x, y, w.handle)) {
            w.rect = {x, y, x + size, y + size};
            return;
        }
    }
}

// An icon's title lies on the desktop below the icon.
static void InvalidateIconTitle(const gfx::Rect& icon) {
    // The strip reaches half a slot beyond both sides of the icon: a 32-pixel icon at 22 gives -16
    // to 92.
    RECT area{static_cast<std::int16_t>(icon.left - kIconSpacing / 2),
              static_cast<std::int16_t>(icon.bottom),
              static_cast<std::int16_t>(icon.right + kIconSpacing / 2),
              static_cast<std::int16_t>(icon.bottom + kIconTitleRoom)};
    InvalidateRect(ctx().desktopWindow, &area, TRUE);
}

// An icon moved: it keeps its new place, and its title moves with it.
static void IconMoved(Window& w, const gfx::Rect& was) {
    w.iconPlace = std::pair(w.rect.left, w.rect.top);
    // Only a desktop that paints the icons' titles itself has them to move.
    if (ctx().desktop.desktopFill() == gfx::kNoColor || w.title.empty()) return;
    gfx::Rect title = IconTitleBox(w);
    // The title box is worked out for the new place; shifting it back by the distance moved gives
    // the old one, so both get repainted.
    for (const gfx::Rect& r : {title, title.offset(was.left - w.rect.left, was.top - w.rect.top)}) {
        RECT area{static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                  static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)};
        InvalidateRect(ctx().desktopWindow, &area, TRUE);
    }
}

// The owned windows are collected first because Restack reorders topLevel. Raising them back to
// front keeps their own order: [owner, P, Q] becomes [Q, owner, P], then [P, Q, owner].
static void BringOwnedAbove(HWND owner) {
    Context& c = ctx();
    std::vector<HWND> owned;
    for (HWND t : c.topLevel)
        if (c.get(t).owner == owner) owned.push_back(t);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) Restack(*it, HWND_TOP);
}

void ActivateWindow(HWND hwnd) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w || w->parent || w->foreign) return;
    HWND old = c.activeWindow;
    {
        ExposureGuard guard;
        Restack(hwnd, HWND_TOP);
        BringOwnedAbove(hwnd);
    }
    // A window that is already active is still raised above, but gets no second WM_ACTIVATE.
    if (old == hwnd) return;
    c.activeWindow = hwnd;
    // The previous window may be none or already destroyed.
    if (c.find(old)) {
        SendMessage(old, WM_ACTIVATE, 0, 0);
        InvalidateRect(old, nullptr, FALSE);
    }
    SendMessage(hwnd, WM_ACTIVATE, 1, 0);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void ActivateNext(HWND leaving) {
    Context& c = ctx();
    if (c.activeWindow != leaving) return;
    // Cleared first, so that no window stays active if none qualifies, and ActivateWindow sends no
    // deactivation to the one leaving.
    c.activeWindow = 0;
    for (HWND t : c.topLevel) {
        Window& o = c.get(t);
        if (t != leaving && o.visible && !o.iconic && !o.foreign && o.enabled) {
            ActivateWindow(t);
            // Activating has reordered the list being walked, so the loop must end here.
            return;
        }
    }
}

static void InvalidateTree(ExposureGuard& guard, HWND hwnd) {
    guard.invalidateWhole(hwnd);
    for (HWND k : ctx().get(hwnd).children) InvalidateTree(guard, k);
}

// Rectangles are in screen coordinates, children's included, so the whole tree shifts, along with
// the areas still waiting to be painted.
static void MoveTree(HWND hwnd, int dx, int dy) {
    Window& w = ctx().get(hwnd);
    w.rect = w.rect.offset(dx, dy);
    w.update.offset(dx, dy);
    for (HWND k : w.children) MoveTree(k, dx, dy);
}

static void Minimize(HWND hwnd, bool activateNext) {
    Context& c = ctx();
    Window& w = c.get(hwnd);
    if (w.foreign) {
        if (c.desktop.minimizeForeign(hwnd)) c.sink().minimized(hwnd);
        return;
    }
    {
        ExposureGuard guard;
        if (!w.iconic) {
            // Saved on the first change to an icon only; minimizing twice would otherwise store
            // the icon's rectangle as the normal one.
            w.normalRect = w.rect;
            w.iconic = true;
            ArrangeIcon(w);
        }
        w.visible = true;
        InvalidateTree(guard, hwnd);
    }
    if (activateNext) c.sink().minimized(hwnd);  // SW_MINIMIZE, not a window shown as an icon
    c.desktop.windowChanged(hwnd);
    InvalidateIconTitle(w.rect);
    if (activateNext) ActivateNext(hwnd);
}

static void Restore(HWND hwnd) {
    Context& c = ctx();
    Window& w = c.get(hwnd);
    // The window can refuse to open by answering zero.
    if (w.iconic && !SendMessage(hwnd, WM_QUERYOPEN, 0, 0)) return;
    // The WM_QUERYOPEN handler may have destroyed the window, so the earlier reference is not used
    // again.
    Window* again = c.find(hwnd);
    if (!again) return;
    // Must come before the rectangle is replaced, while it still tells where the icon's title
    // lies.
    if (again->iconic) InvalidateIconTitle(again->rect);
    {
        ExposureGuard guard;
        if (again->iconic) {
            again->iconic = false;
            again->rect = again->normalRect;
        }
        again->visible = true;
        InvalidateTree(guard, hwnd);
    }
    ActivateWindow(hwnd);
}

}  // namespace platform

using namespace platform;

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return FALSE;
    BOOL was = w->visible;
    switch (cmdShow) {
        case SW_HIDE: {
            {
                ExposureGuard guard;
                w->visible = false;
            }
            // Does nothing unless the hidden window was the active one.
            ActivateNext(hwnd);
            break;
        }
        case SW_MINIMIZE:
            Minimize(hwnd, true);
            break;
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            Minimize(hwnd, false);
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWMAXIMIZED:
            if (w->iconic) {
                Restore(hwnd);
                break;
            }
            [[fallthrough]];
        case SW_SHOW: {
            {
                ExposureGuard guard;
                w->visible = true;
            }
            if (!w->parent) ActivateWindow(hwnd);
            break;
        }
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
        // A command not listed above also shows the window without activating it.
        default: {
            ExposureGuard guard;
            w->visible = true;
        }
    }
    c.desktop.windowChanged(hwnd);
    return was;
}

namespace {

bool IsUnshownDialog(const Window& w) {
    return !w.parent && !w.visible && !w.foreign && w.className == kDialogClass;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return FALSE;
    const gfx::Rect was = w->rect;
    {
        ExposureGuard guard;
        gfx::Rect r = w->rect;
        int px = 0, py = 0;
        if (w->parent) {
            // A child's x and y count from its parent's client area: with that area at (100, 50),
            // x = 10 puts the left edge at 110.
            gfx::Rect pc = ClientRectScreen(c.get(w->parent));
            px = pc.left;
            py = pc.top;
        }
        if (!(flags & SWP_NOMOVE)) MoveTree(hwnd, x + px - r.left, y + py - r.top);
        if (!(flags & SWP_NOSIZE)) {
            // Sized after the move, from the new left and top; children keep their size.
            w->rect.right = w->rect.left + cx;
            w->rect.bottom = w->rect.top + cy;
        }
        if (!(flags & SWP_NOMOVE) && IsUnshownDialog(*w) && !OnOneMonitor(w->rect)) {
            // A dialog placing itself before it shows, centred on the whole
            // screen say, lands where it would lie between monitors or where
            // none shows: it goes to the middle of its owner's monitor.
            gfx::Rect there = CentredOn(MonitorOf(hwnd), w->rect.width(), w->rect.height());
            MoveTree(hwnd, there.left - w->rect.left, there.top - w->rect.top);
        }
        if (!(w->rect == r)) {
            if (flags & SWP_NOREDRAW)
                guard.skip(hwnd);
            else
                InvalidateTree(guard, hwnd);
        }
        if (!(flags & SWP_NOZORDER)) Restack(hwnd, insertAfter);
        if (flags & SWP_SHOWWINDOW) w->visible = true;
        if (flags & SWP_HIDEWINDOW) w->visible = false;
    }
    if (Window* now = c.find(hwnd); now && now->iconic && !(now->rect == was)) IconMoved(*now, was);
    // Hiding takes precedence over activation, and a window that is still invisible is not
    // activated.
    if ((flags & SWP_HIDEWINDOW))
        ActivateNext(hwnd);
    else if (!(flags & SWP_NOACTIVATE) && c.find(hwnd) && c.get(hwnd).visible)
        ActivateWindow(hwnd);
    c.desktop.windowChanged(hwnd);
    return TRUE;
}

void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // The 0 for insertAfter has no effect, because SWP_NOZORDER skips the restacking.
    SetWindowPos(hwnd, 0, x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

HWND GetActiveWindow() {
    Context& c = ctx();
    // A handle whose window has gone is reported as 0.
    return c.find(c.activeWindow) ? c.activeWindow : 0;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old = GetActiveWindow();
    ActivateWindow(hwnd);
    return old;
}

HWND GetFocus() {
    Context& c = ctx();
    return c.find(c.focusWindow) ? c.focusWindow : 0;
}

HWND SetFocus(HWND hwnd) {
    Context& c = ctx();
    HWND old = GetFocus();
    // An unknown handle leaves the focus where it is, while 0 takes it away from its holder.
    if (hwnd && !c.find(hwnd)) return old;
    if (old == hwnd) return old;
    c.focusWindow = hwnd;
    if (old) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; then this window is not told
    // that it has it.
    if (hwnd && c.focusWindow == hwnd) SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return old;
}
