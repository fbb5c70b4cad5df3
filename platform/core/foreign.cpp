#include "platform/core/foreign.h"

#include <algorithm>

#include "platform/core/internal.h"

namespace platform {

namespace {

constexpr char kForeignClass[] = "#Foreign";

LRESULT ForeignProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}  // not ours to run

// Whether making `owner` the owner of `hwnd` would close a loop of owners.
// Another program's transient-for hints can point at each other (a buggy
// client does), but every walk up the owners (GetParent, GW_OWNER) must end.
bool OwnerLoops(Context& c, HWND hwnd, HWND owner) {
    for (std::size_t steps = 0; owner; ++steps) {
        if (owner == hwnd || steps > c.windows.size()) return true;
        Window* o = c.find(owner);
        owner = o ? o->owner : 0;
    }
    return false;
}

void Apply(Window& w, const ForeignState& s) {
    w.rect = s.rect;
    w.visible = s.visible && !s.iconic;
    w.iconic = s.iconic;
    w.title = s.title;
    w.setClassName(s.className.empty() ? std::string(kForeignClass) : s.className);
    w.owner = OwnerLoops(ctx(), w.handle, s.owner) ? 0 : s.owner;
    w.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | (s.minimizable ? WS_MINIMIZEBOX : 0);
}

}  // namespace

HWND AddForeignWindow(const ForeignState& state, HWND above) {
    Context& c = ctx();
    HWND h = c.newHandle(c.nextWindow, 0x20);
    if (!h) return 0;
    auto w = std::make_unique<Window>();
    w->handle = h;
    w->foreign = true;
    // One procedure for every foreign window, registered once: thousands of
    // windows come and go in a session, and none of them is ours to run.
    if (!c.foreignProc) c.foreignProc = RegisterProcedure(&ForeignProc);
    w->proc = c.foreignProc;
    Window& ref = *w;
    c.windows[h] = std::move(w);
    ExposureGuard guard;
    Apply(ref, state);
    if (above && c.find(above))
        c.topLevel.insert(std::find(c.topLevel.begin(), c.topLevel.end(), above) + 1, h);
    else
        c.topLevel.insert(c.topLevel.begin(), h);
    return h;
}

void UpdateForeignWindow(HWND hwnd, const ForeignState& state) {
    Window* w = ctx().find(hwnd);
    if (!w || !w->foreign) return;
    ExposureGuard guard;
    Apply(*w, state);
}

void RestackForeignWindow(HWND hwnd, HWND above) {
    Context& c = ctx();
    if (!c.find(hwnd) || hwnd == above) return;
    ExposureGuard guard;
    std::erase(c.topLevel, hwnd);
    auto pos = above && c.find(above) ? std::find(c.topLevel.begin(), c.topLevel.end(), above) + 1
                                      : c.topLevel.begin();
    c.topLevel.insert(pos, hwnd);
}

void RemoveForeignWindow(HWND hwnd) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w || !w->foreign) return;
    {
        ExposureGuard guard;
        w->visible = false;
    }
    for (HWND t : c.topLevel)
        if (c.get(t).owner == hwnd) c.get(t).owner = 0;
    if (c.activeWindow == hwnd) c.activeWindow = 0;
    std::erase(c.topLevel, hwnd);
    c.windows.erase(hwnd);
}

void SetForeignActiveWindow(HWND hwnd) {
    Context& c = ctx();
    const Window* current = c.find(c.activeWindow);
    if (hwnd || !current || current->foreign) c.activeWindow = hwnd;
}

const std::vector<HWND>& StackingOrder() {
    return ctx().topLevel;
}

}  // namespace platform
