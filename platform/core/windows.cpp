// The window table: classes, creation and destruction, and the questions a
// program asks about windows (where, whose, which class, what is below).
#include <algorithm>
#include <cstring>

#include "platform/core/internal.h"

namespace platform {

// Follows parent links only, never owners. A top-level or unknown handle comes back unchanged.
HWND TopLevelOf(HWND hwnd) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    while (w && w->parent) {
        hwnd = w->parent;
        w = c.find(hwnd);
    }
    return hwnd;
}

bool IsDescendant(HWND child, HWND ancestor) {
    Context& c = ctx();
    for (Window* w = c.find(child); w; w = c.find(w->parent)) {
        // The test starts with the child itself, so a window counts as its own descendant.
        if (w->handle == ancestor) return true;
        if (!w->parent) break;
    }
    return false;
}

gfx::Rect ClientRectScreen(const Window& w) {
    return ClientFromWindow(w, w.rect);
}

static void Unlink(HWND hwnd) {
    Context& c = ctx();
    Window& w = c.get(hwnd);
    // A window stands in exactly one of these lists, chosen by whether it has a parent, so the
    // parent must still be in the table at this point.
    auto& list = w.parent ? c.get(w.parent).children : c.topLevel;
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// Sends WM_DESTROY to a window and then to its children, and forgets them all.
void DestroyWindowTree(HWND hwnd) {
    Context& c = ctx();
    if (!c.find(hwnd)) return;
    // Set before the message goes out, so that a DestroyWindow call from the WM_DESTROY handler
    // returns FALSE instead of starting over.
    c.get(hwnd).destroying = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Looked up afresh, because the handler has run in between and the window may be gone.
    Window* w = c.find(hwnd);
    if (!w) return;
    // A copy, because each child removes itself from w->children through Unlink while this loop
    // runs.
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) DestroyWindowTree(k);
    // From here on each place that may still hold the handle is cleared: timers, menus, modal
    // list, focus, capture and queued messages. Anything new that stores a window handle needs its
    // own line here.
    KillWindowTimers(hwnd);
    DestroyMenusOf(hwnd);
    std::erase(c.sysModal, hwnd);
    if (c.focusWindow == hwnd) c.focusWindow = 0;
    if (c.captureWindow == hwnd) c.captureWindow = 0;
    std::erase_if(c.queue, [&](const MSG& m) { return m.hwnd == hwnd; });
    // Must come before the erase, since Unlink reads the window's parent from the table.
    Unlink(hwnd);
    c.windows.erase(hwnd);
    c.desktop.windowChanged(hwnd);
}

}  // namespace platform

using namespace platform;

ATOM RegisterClass(const WNDCLASS* wc) {
    Context& c = ctx();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    // Classes are keyed by the upper-cased name, as CreateWindow looks them up; the original
    // spelling stays in cls.name for GetClassName. A second registration of a name in any case is
    // refused.
    std::string key = upper(wc->lpszClassName);
    for (const auto& refused : c.faults.refuseClass)
        if (upper(refused) == key) return 0;
    if (c.classes.count(key)) return 0;
    WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.style = wc->style;
    cls.proc = wc->lpfnWndProc;
    cls.cookie = RegisterProcedure(wc->lpfnWndProc);
    cls.instance = wc->hInstance;
    cls.icon = wc->hIcon;
    cls.background = wc->hbrBackground;
    c.classes[key] = cls;
    // The size already includes the new class, so the first entry in the table gives 0xC001 and a
    // success is never 0.
    return static_cast<ATOM>(0xC000 + c.classes.size());
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    Context& c = ctx();
    if (!className) return 0;
    auto cls = c.classes.find(upper(className));
    if (cls == c.classes.end()) return 0;
    auto from = c.faults.refuseCreateFrom.find(upper(className));
    // Each attempt on a registered class counts, even one that fails further down. With 3 set for
    // the class, the attempt that brings the count to 3 is refused, and so are those after it.
    int call = ++c.faults.createCalls[upper(className)];
    if (from != c.faults.refuseCreateFrom.end() && call >= from->second) return 0;
    bool child = style & WS_CHILD;
    if (child && !c.find(parent)) return 0;

    auto w = std::make_unique<Window>();
    HWND h = c.newHandle(c.nextWindow, 0x20);
    if (!h) return 0;
    w->handle = h;
    w->setClassName(cls->second.name);
    w->title = windowName ? windowName : "";
    // Visibility is kept in the window's visible field, not in the stored style; GetWindowLong
    // puts the bit back. The window stays hidden until ShowWindow below.
    w->style = style & ~WS_VISIBLE;
    w->instance = instance;
    w->proc = cls->second.cookie;
    // Only x and width are tested for the default, and each brings its partner along: a default x
    // replaces whatever y was given.
    if (x == CW_USEDEFAULT) x = 40, y = 40;
    if (width == CW_USEDEFAULT)
        width = c.desktop.screenWidth() / 2, height = c.desktop.screenHeight() / 2;
    if (child) {
        w->parent = parent;
        w->id = menu;
        // Rectangles are kept in screen coordinates, also for children. With the parent's client
        // area at (100, 50), a child asked for at (10, 5) is stored at (110, 55).
        gfx::Rect pc = ClientRectScreen(c.get(parent));
        x += pc.left;
        y += pc.top;
    } else {
        // An owner is a top-level window: when a child is passed as parent, the window it lies in
        // becomes the owner.
        w->owner = parent ? TopLevelOf(parent) : 0;
    }
    w->rect = {x, y, x + width, y + height};
    w->normalRect = w->rect;
    c.windows[h] = std::move(w);
    // The front of the list is the top: ChildWindowAt tries it first, so a new child lies above
    // its siblings.
    if (child)
        c.get(parent).children.insert(c.get(parent).children.begin(), h);
    else
        Restack(h, HWND_TOP);
    (void)param;

    // Sent once the window is in the table and linked, so the handler can use its handle and
    // create children. An answer of -1 cancels the creation.
    if (SendMessage(h, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(h);
        return 0;
    }
    // The handler may have destroyed the window without answering -1.
    if (!c.find(h)) return 0;
    if (style & WS_MINIMIZE) ShowWindow(h, SW_SHOWMINNOACTIVE);
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

BOOL DestroyWindow(HWND hwnd) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w || hwnd == c.desktopWindow || w->destroying) return FALSE;
    // Owned windows go first, as they always did.
    std::vector<HWND> owned;
    for (HWND t : c.topLevel)
        if (c.get(t).owner == hwnd) owned.push_back(t);
    // The handles were gathered first because each of these calls alters topLevel.
    for (HWND o : owned) DestroyWindow(o);
    // Destroying the owned windows runs their handlers, which may have taken this window along;
    // that still counts as success.
    if (!c.find(hwnd)) return TRUE;
    {
        ExposureGuard guard;
        c.get(hwnd).visible = false;
    }
    if (c.activeWindow == hwnd) {
        c.activeWindow = 0;
        // Activation passes to the first window in stacking order that is visible, enabled, not
        // iconic and not foreign. If there is none, activeWindow stays 0.
        for (HWND t : c.topLevel) {
            Window& o = c.get(t);
            if (t != hwnd && o.visible && !o.iconic && !o.foreign && o.enabled) {
                ActivateWindow(t);
                break;
            }
        }
    }
    DestroyWindowTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return ctx().find(hwnd) != nullptr;
}

HWND GetDesktopWindow() {
    return ctx().desktopWindow;
}

// A window's rectangle, or its client area, in screen coordinates; the
// desktop's is the screen, and an unknown window's is empty.
static gfx::Rect AreaOf(HWND hwnd, bool client) {
    Context& c = ctx();
    if (hwnd == c.desktopWindow) return {0, 0, c.desktop.screenWidth(), c.desktop.screenHeight()};
    Window* w = c.find(hwnd);
    if (!w) return {};
    return client ? ClientRectScreen(*w) : w->rect;
}

// Coordinates are narrowed to 16 bits with their sign, so a window partly off the left edge keeps
// its -5. An unknown window gives an empty rectangle; rect itself must not be null.
void GetWindowRect(HWND hwnd, RECT* rect) {
    gfx::Rect r = AreaOf(hwnd, false);
    *rect = {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
             static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

// The origin is always (0, 0), so only the size comes from the screen rectangle.
void GetClientRect(HWND hwnd, RECT* rect) {
    gfx::Rect r = AreaOf(hwnd, true);
    *rect = {0, 0, static_cast<int16_t>(r.width()), static_cast<int16_t>(r.height())};
}

// Takes screen coordinates and descends into the first visible child that contains the point, down
// to the deepest. The parent must exist, and is the answer when no child is hit.
HWND platform::ChildWindowAt(HWND parent, int x, int y) {
    Context& c = ctx();
    for (HWND k : c.get(parent).children) {
        Window& w = c.get(k);
        if (w.visible && w.rect.contains(x, y)) return ChildWindowAt(k, x, y);
    }
    return parent;
}

HWND WindowFromPoint(POINT pt) {
    Context& c = ctx();
    for (HWND t : c.topLevel) {
        Window& w = c.get(t);
        if (w.visible && w.rect.contains(pt.x, pt.y)) return ChildWindowAt(t, pt.x, pt.y);
    }
    // Right and bottom are exclusive: on a screen 640 wide, x = 639 is the desktop and x = 640 is
    // nothing.
    if (pt.x >= 0 && pt.y >= 0 && pt.x < c.desktop.screenWidth() && pt.y < c.desktop.screenHeight())
        return c.desktopWindow;
    return 0;
}

HWND GetParent(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    if (!w) return 0;
    // For a top-level window this is its owner, or 0 without one.
    return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return 0;
    if (cmd == GW_OWNER) return w->owner;
    if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    const auto& list = w->parent ? c.get(w->parent).children : c.topLevel;
    auto it = std::find(list.begin(), list.end(), hwnd);
    // The desktop window ends here: it is in the window table, but InstallDesktopWindow does not
    // enter it in topLevel.
    if (it == list.end()) return 0;
    switch (cmd) {
        case GW_HWNDFIRST:
            return list.front();
        case GW_HWNDLAST:
            return list.back();
        case GW_HWNDNEXT:
            return it + 1 == list.end() ? 0 : *(it + 1);
        case GW_HWNDPREV:
            return it == list.begin() ? 0 : *(it - 1);
    }
    return 0;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    Context& c = ctx();
    if (!buffer || maxCount <= 0) return 0;
    std::string name;
    if (hwnd == c.desktopWindow)
        name = "#32769";
    else if (Window* w = c.find(hwnd))
        name = w->className;
    else {
        buffer[0] = 0;
        return 0;
    }
    int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return n;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    return w && w->iconic;
}

BOOL IsWindowVisible(HWND hwnd) {
    Context& c = ctx();
    if (hwnd == c.desktopWindow) return TRUE;
    // A window counts as visible only when it and every ancestor are. An unknown handle skips the
    // loop and gives FALSE.
    for (Window* w = c.find(hwnd); w; w = c.find(w->parent)) {
        if (!w->visible) return FALSE;
        if (!w->parent) return TRUE;
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    return w && w->enabled;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = ctx().find(hwnd);
    if (!w) return FALSE;
    // Noted before the change, because the return value tells whether the window was disabled
    // until now, not whether the call succeeded.
    bool wasDisabled = !w->enabled;
    if (w->enabled != static_cast<bool>(enable)) {
        w->enabled = enable;
        InvalidateRect(hwnd, nullptr, TRUE);
        SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

BOOL EnumWindows(FARPROC enumProc, LPARAM lParam) {
    Context& c = ctx();
    auto it = c.procedures.find(enumProc);
    // The argument is a cookie for a registered procedure, not an address to call; one registered
    // with another signature is refused below.
    if (it == c.procedures.end()) return FALSE;
    auto* p = std::get_if<WNDENUMPROC>(&it->second);
    if (!p) return FALSE;
    WNDENUMPROC fn = *p;
    // The callback may create or destroy windows, so a copy is walked and each handle is checked
    // again before its turn. A callback that returns 0 ends the walk, and the result is FALSE.
    std::vector<HWND> snapshot = c.topLevel;
    for (HWND h : snapshot)
        if (c.find(h) && !fn(h, lParam)) return FALSE;
    return TRUE;
}

HWND GetSysModalWindow() {
    Context& c = ctx();
    // The list works as a stack: when the latest modal window is destroyed, the one before it
    // takes over.
    return c.sysModal.empty() ? 0 : c.sysModal.back();
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = ctx().find(hwnd);
    if (!w) return 0;
    if (index == GWL_WNDPROC) return static_cast<LONG>(w->proc);
    // These three bits are live state rather than stored style, so they are put together on each
    // call.
    if (index == GWL_STYLE)
        return static_cast<LONG>(w->style | (w->visible ? WS_VISIBLE : 0) |
                                 (w->iconic ? WS_MINIMIZE : 0) | (w->enabled ? 0 : WS_DISABLED));
    return 0;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = ctx().find(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    if (index == GWL_WNDPROC) w->proc = static_cast<FARPROC>(value);
    // The counterpart of GetWindowLong: the state bits are dropped, so writing a style cannot
    // show, minimize or disable a window.
    if (index == GWL_STYLE)
        w->style = static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_MINIMIZE | WS_DISABLED);
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = ctx().find(hwnd);
    if (!w) return 0;
    if (index == GWW_ID) return w->id;
    return 0;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = ctx().find(hwnd);
    if (!buffer || maxCount <= 0) return 0;
    // An unknown window reads as an empty title, so the buffer is still terminated and 0 returned.
    std::string text = w ? w->title : "";
    int n = std::min<int>(static_cast<int>(text.size()), maxCount - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    Window* w = ctx().find(hwnd);
    if (!w) return;
    w->title = text ? text : "";
    SendMessage(hwnd, WM_SETTEXT, 0, 0);  // lets a control react to its new text
    InvalidateRect(hwnd, nullptr, TRUE);
}
