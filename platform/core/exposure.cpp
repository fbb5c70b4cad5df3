// Which part of each window a person can see, and what became visible.
//
// Cover and exposure come from geometry alone, on every desktop: a window's
// visible region is its rectangle, clipped by the screen and its parents,
// less every visible window stacked above it.  When the window tree changes,
// an ExposureGuard compares the visible regions from before and after and
// adds what each window gained to its update region, exactly as a window
// system without backing store must.  The desktop repaints what it gained at
// once, as the old system did: its background is not something a program
// waits for.
#include <algorithm>

#include "platform/core/internal.h"

namespace platform {

static gfx::Rect ScreenRect() {
    Context& c = ctx();
    return {0, 0, c.desktop.screenWidth(), c.desktop.screenHeight()};
}

static gfx::Region TopLevelVisible(HWND hwnd) {
    Context& c = ctx();
    Window& w = c.get(hwnd);
    if (!w.visible) return {};
    gfx::Region r(w.rect.intersect(ScreenRect()));
    for (HWND above : c.topLevel) {
        if (above == hwnd) break;
        Window& a = c.get(above);
        if (a.visible) r.subtract(a.rect);
        if (r.empty()) break;
    }
    return r;
}

gfx::Region VisibleRegion(HWND hwnd, bool clipChildren) {
    Context& c = ctx();
    gfx::Region r;
    if (hwnd == c.desktopWindow) {
        r = gfx::Region(ScreenRect());
        for (HWND t : c.topLevel)
            if (c.get(t).visible) r.subtract(c.get(t).rect);
        return r;
    }
    Window* w = c.find(hwnd);
    if (!w) return {};
    if (!w->parent) {
        r = TopLevelVisible(hwnd);
    } else {
        if (!w->visible) return {};
        Window& p = c.get(w->parent);
        r = VisibleRegion(w->parent, false);
        r.intersect(ClientRectScreen(p));
        r.intersect(w->rect);
        for (HWND sib : p.children) {
            if (sib == hwnd) break;
            if (c.get(sib).visible) r.subtract(c.get(sib).rect);
        }
    }
    if (clipChildren && !w->iconic)
        for (HWND k : w->children)
            if (c.get(k).visible) r.subtract(c.get(k).rect);
    return r;
}

static void Collect(HWND h, std::vector<HWND>& out) {
    out.push_back(h);
    for (HWND k : ctx().get(h).children) Collect(k, out);
}

static std::vector<HWND> AllWindows() {
    std::vector<HWND> all;
    for (HWND t : ctx().topLevel) Collect(t, all);
    return all;
}

ExposureGuard::ExposureGuard() {
    if (ctx().exposureDepth++ > 0) return;
    Context& c = ctx();
    before_[c.desktopWindow] = VisibleRegion(c.desktopWindow);
    for (HWND h : AllWindows()) before_[h] = VisibleRegion(h);
}

ExposureGuard::~ExposureGuard() {
    if (--ctx().exposureDepth > 0) return;
    Context& c = ctx();
    for (HWND h : AllWindows()) {
        gfx::Region after = VisibleRegion(h);
        auto was = before_.find(h);
        if (std::find(skipped_.begin(), skipped_.end(), h) != skipped_.end()) continue;
        bool whole =
            was == before_.end() || std::find(wholly_.begin(), wholly_.end(), h) != wholly_.end();
        if (!whole) after.subtract(was->second);
        if (!after.empty()) AddUpdate(h, after, true);
    }
    gfx::Region desk = VisibleRegion(c.desktopWindow);
    desk.subtract(before_[c.desktopWindow]);
    if (!desk.empty()) {
        AddUpdate(c.desktopWindow, desk, true);
        PaintDesktopNow();
    }
}

}  // namespace platform
