/*
 * Carries a desktop's reports into the context's window table and answers its questions from that
 * same table. Calls about one window look its handle up with find first, so a handle that is gone
 * gives an empty or false result, or no action. Changes written straight into the table happen
 * under an ExposureGuard. WM_DISPLAYCHANGE and Close are posted, so the program handles them later
 * from its queue.
 */
#include "platform/core/desktop_events.h"

#include <algorithm>

#include "platform/core/internal.h"

namespace platform {

void ScreenSizeChanged(int width, int height) {
    Context& c = ctx();
    {
        // The guard's block ends once the desktop has its new rectangle, before any icon is lined
        // up against it.
        ExposureGuard guard;
        c.get(c.desktopWindow).rect = {0, 0, width, height};
    }
    ArrangeIconsAndTell(width, height);
}

// An icon docked elsewhere (a tray) is placed by the desktop, not here.
static void LineUpIcon(Window& w) {
    Context& c = ctx();
    if (w.foreign || !w.iconic || !c.desktop.userMovable(w.handle)) return;
    ExposureGuard guard;
    ArrangeIcon(w);
    c.desktop.windowChanged(w.handle);
    InvalidateRect(w.handle, nullptr, TRUE);
}

void ArrangeIconsAndTell(int width, int height) {
    Context& c = ctx();
    {
        // One guard spans the whole loop; those LineUpIcon opens nest inside it.
        ExposureGuard guard;
        for (HWND t : c.topLevel) LineUpIcon(c.get(t));
    }
    // Width goes in the low word and height in the high one, each cut to 16 bits: 640 x 480 gives
    // 0x01E00280.
    LPARAM size = MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height));
    for (HWND t : c.topLevel)
        if (!c.get(t).foreign) PostMessage(t, WM_DISPLAYCHANGE, 4, size);
}

bool OwnWindowMoved(HWND hwnd, int x, int y) {
    Window* w = ctx().find(hwnd);
    if (!w || w->foreign || w->parent || (x == w->rect.left && y == w->rect.top)) return false;
    SetWindowPos(hwnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool OwnWindowKeptOnScreen(HWND hwnd, int x, int y) {
    Window* w = ctx().find(hwnd);
    if (!w) return false;
    // Copied before the move, which may change the icon's place or even end the window; hence the
    // second lookup below.
    const auto place = w->iconPlace;
    const bool iconic = w->iconic;
    if (!OwnWindowMoved(hwnd, x, y)) return false;
    Window* now = ctx().find(hwnd);
    if (!now || now->iconic != iconic || !iconic) return true;
    // The manager's move may come after the new screen reached us: the
    // icon goes back to its place at once, not at the next change.
    now->iconPlace = place;
    LineUpIcon(*now);
    return true;
}

gfx::Rect IconShownAt(HWND hwnd, int x, int y) {
    Window* w = ctx().find(hwnd);
    if (!w || w->foreign || !w->iconic) return {};
    // Only the position changes: a 32 x 32 icon shown at (600, 5) becomes {600, 5, 632, 37}.
    // iconPlace stays untouched.
    gfx::Rect r{x, y, x + w->rect.width(), y + w->rect.height()};
    if (r != w->rect) {
        ExposureGuard guard;
        w->rect = r;
    }
    return r;
}

void ArrangeIconAgain(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    if (!w || w->foreign || !w->iconic) return;
    ExposureGuard guard;
    ArrangeIcon(*w);
}

void ShiftChanged(bool down) {
    ctx().shiftDown = down;
}

bool RequestClose(std::string_view mainClass) {
    Context& c = ctx();
    std::string key = upper(mainClass);
    for (HWND t : c.topLevel) {
        const Window& w = c.get(t);
        if (!w.foreign && w.classKey == key) {
            // True means only that the request is queued; the first match in topLevel order gets
            // it.
            PostMessage(t, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
    }
    return false;
}

std::optional<OwnWindowView> OwnTopLevel(HWND hwnd) {
    Context& c = ctx();
    const Window* w = c.find(hwnd);
    if (!w || w->foreign || w->parent || hwnd == c.desktopWindow) return std::nullopt;
    OwnWindowView v;
    v.handle = hwnd;
    v.className = w->className;
    v.classKey = w->classKey;
    v.title = w->title;
    v.rect = w->rect;
    v.area = w->iconic ? IconArea(*w) : w->rect;
    v.visible = w->visible;
    v.iconic = w->iconic;
    // True anywhere in the stack, so also for a box beneath a newer system-modal one.
    v.systemModal = std::find(c.sysModal.begin(), c.sysModal.end(), hwnd) != c.sysModal.end();
    return v;
}

HWND InputHolder() {
    HWND h = ctx().captureWindow;
    return h && InputAllowed(h) ? h : 0;
}

std::vector<std::string> WindowTexts(HWND hwnd) {
    Context& c = ctx();
    std::vector<std::string> texts;
    for (const OpenBox* box : c.openBoxes)
        if (box->hwnd == hwnd) texts.push_back(box->text);
    if (const Window* w = c.find(hwnd))
        for (HWND child : w->children)
            if (!c.get(child).title.empty()) texts.push_back(c.get(child).title);
    return texts;
}

std::vector<std::string> GreyedMenuRows(HWND popup) {
    Context& c = ctx();
    std::vector<std::string> rows;
    const Window* w = c.find(popup);
    const Window* owner = w ? c.find(w->owner) : nullptr;
    // end() stands for an unknown popup, a missing owner and an owner without a listed menu alike.
    auto menu = owner ? c.menus.find(owner->sysMenu) : c.menus.end();
    if (menu == c.menus.end()) return rows;
    for (const MenuItem& item : menu->second.items)
        if (item.flags & MF_GRAYED) rows.push_back(item.text);
    return rows;
}

std::string WindowTitle(HWND hwnd) {
    const Window* w = ctx().find(hwnd);
    return w ? w->title : std::string();
}

std::string IconName(HICON icon) {
    for (const auto& [name, handle] : ctx().iconHandles)
        if (handle == icon) return name;
    return {};
}

void DrawIconTitleOf(HWND hwnd, gfx::Surface& s, int dx, int dy) {
    const Window* w = ctx().find(hwnd);
    if (!w) return;
    // For a picture whose corner lies at screen (100, 50), dx is -100 and dy is -50.
    DrawIconTitle(*w, s, dx, dy, gfx::Region(s.bounds()));
}

}  // namespace platform
