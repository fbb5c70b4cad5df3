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

static gfx::Region TopLevelVisible(HWND hwnd, const gfx::Rect& within) {
    Context& c = ctx();
    Window& w = c.get(hwnd);
    if (!w.visible) return {};
    gfx::Region r(w.rect.intersect(within));
    for (HWND above : c.topLevel) {
        if (r.empty() || above == hwnd) break;
        Window& a = c.get(above);
        if (a.visible) r.subtract(a.rect);
    }
    return r;
}

static gfx::Region Visible(HWND hwnd, bool clipChildren, const gfx::Rect& within) {
    Context& c = ctx();
    gfx::Region r;
    if (hwnd == c.desktopWindow) {
        r = gfx::Region(within);
        for (HWND t : c.topLevel)
            if (c.get(t).visible) r.subtract(c.get(t).rect);
        return r;
    }
    Window* w = c.find(hwnd);
    if (!w) return {};
    if (!w->parent) {
        r = TopLevelVisible(hwnd, within);
    } else {
        if (!w->visible) return {};
        Window& p = c.get(w->parent);
        r = Visible(w->parent, false, within);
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

// The desktop's is asked for by every sprite drawn, and changes only with
// the window tree.
gfx::Region VisibleRegion(HWND hwnd, bool clipChildren) {
    Context& c = ctx();
    if (hwnd != c.desktopWindow) return Visible(hwnd, clipChildren, ScreenRect());
    if (c.desktopVisibleAt != c.treeChanges) {
        c.desktopVisible = Visible(hwnd, clipChildren, ScreenRect());
        c.desktopVisibleAt = c.treeChanges;
    }
    return c.desktopVisible;
}

gfx::Region VisibleRegionWithin(HWND hwnd, const gfx::Rect& within) {
    return Visible(hwnd, true, within.intersect(ScreenRect()));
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
    ++ctx().treeChanges;
    if (ctx().exposureDepth++ > 0) return;
    Context& c = ctx();
    topBefore_ = c.topLevel;
    std::vector<HWND> all = AllWindows();
    before_.reserve(all.size());
    for (HWND h : all) {
        const Window& w = c.get(h);
        before_.push_back({h, {w.rect, w.visible, w.iconic, w.children}});
    }
    std::sort(before_.begin(), before_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

ExposureGuard::Placed* ExposureGuard::placedBefore(HWND hwnd) {
    auto at = std::lower_bound(before_.begin(), before_.end(), hwnd,
                               [](const auto& p, HWND h) { return p.first < h; });
    return at != before_.end() && at->first == hwnd ? &at->second : nullptr;
}

// Where two visible windows of one list of siblings changed their order,
// each may now show what the other hid.  Only windows between the first
// and the last place where the lists differ can have changed order.
static void ReorderedArea(const std::vector<HWND>& was, const std::vector<HWND>& now,
                          gfx::Region& area) {
    std::size_t n = std::min(was.size(), now.size()), first = 0, tail = 0;
    while (first < n && was[first] == now[first]) ++first;
    while (tail < n - first && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
    Context& c = ctx();
    std::vector<gfx::Rect> moved;
    for (std::size_t i = first; i + tail < now.size(); ++i)
        if (const Window* w = c.find(now[i]); w && w->visible) moved.push_back(w->rect);
    for (std::size_t i = 0; i < moved.size(); ++i)
        for (std::size_t j = i + 1; j < moved.size(); ++j) area.add(moved[i].intersect(moved[j]));
}

// The area where something may have become visible: the old and the new
// rectangle of each window that moved, appeared, went or changed state, and
// the overlaps of windows whose stacking changed.
gfx::Region ExposureGuard::changedArea() const {
    Context& c = ctx();
    gfx::Region area;
    ReorderedArea(topBefore_, c.topLevel, area);
    for (const auto& [h, was] : before_) {
        const Window* w = c.find(h);
        if (!w) {
            if (was.visible) area.add(was.rect);
            continue;
        }
        if (w->children != was.children) ReorderedArea(was.children, w->children, area);
        if (w->rect == was.rect && w->visible == was.visible && w->iconic == was.iconic) continue;
        if (was.visible) area.add(was.rect);
        if (w->visible) area.add(w->rect);
    }
    return area;
}

// Exchanges the windows' places with those recorded, so that the visible
// regions from before can be worked out with the same code; called twice.
// A window made since was not there, so it hides nothing meanwhile.
void ExposureGuard::swapPlaces() {
    Context& c = ctx();
    for (auto& [h, was] : before_) {
        Window* w = c.find(h);
        if (!w) continue;
        std::swap(w->rect, was.rect);
        std::swap(w->visible, was.visible);
        std::swap(w->iconic, was.iconic);
        std::swap(w->children, was.children);
    }
    for (HWND h : made_) c.get(h).visible = !c.get(h).visible;
    std::swap(c.topLevel, topBefore_);
}

ExposureGuard::~ExposureGuard() {
    ++ctx().treeChanges;
    if (--ctx().exposureDepth > 0) return;
    Context& c = ctx();
    auto skipped = [&](HWND h) {
        return std::find(skipped_.begin(), skipped_.end(), h) != skipped_.end();
    };
    // Windows made during the change, and those the change asked for, are
    // painted whole.  Other programs' windows are never painted here (their
    // own program paints them), so what they show is not worked out: on a
    // crowded screen that work, for every window the change touched, grew
    // with the square of the windows at every change.
    std::vector<HWND> all = AllWindows();
    for (HWND h : all)
        if (!placedBefore(h)) made_.push_back(h);
    std::erase_if(all, [&](HWND h) { return c.get(h).foreign; });
    for (HWND h : all) {
        if (skipped(h)) continue;
        if (!placedBefore(h) || std::find(wholly_.begin(), wholly_.end(), h) != wholly_.end()) {
            gfx::Region whole = VisibleRegion(h);
            if (!whole.empty()) AddUpdate(h, whole, true);
        }
    }
    gfx::Region area = changedArea();
    if (area.empty()) return;
    gfx::Rect box = area.bounds();

    // What each window that may have gained shows now within the area...
    std::vector<std::pair<HWND, gfx::Region>> gained;
    for (HWND h : all) {
        const Placed* was = placedBefore(h);
        if (skipped(h) || !was) continue;
        if (std::find(wholly_.begin(), wholly_.end(), h) != wholly_.end()) continue;
        if (c.get(h).rect.intersect(box).empty() && was->rect.intersect(box).empty())
            continue;
        gained.emplace_back(h, VisibleRegionWithin(h, box));
    }
    gained.emplace_back(c.desktopWindow, VisibleRegionWithin(c.desktopWindow, box));  // last
    // ...less what it showed before.
    swapPlaces();
    for (auto& [h, now] : gained) now.subtract(VisibleRegionWithin(h, box));
    swapPlaces();
    ++c.treeChanges;

    for (auto& [h, now] : gained) {
        now.intersect(area);
        if (now.empty()) continue;
        AddUpdate(h, now, true);
        if (h == c.desktopWindow) PaintDesktopNow();
    }
}

}  // namespace platform
