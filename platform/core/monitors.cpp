// The monitors a desktop shows, and the one rule built on them: the part of
// the screen that no monitor shows (under the smaller of two monitors of
// different sizes, say) is off the screen for placing anything.  The screen
// itself stays what the desktop says it is, the monitors' bounding box.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/core/desktop_events.h"
#include "platform/core/internal.h"

namespace platform {

namespace {

gfx::Rect Screen() {
    Context& c = ctx();
    return {0, 0, c.desktop.screenWidth(), c.desktop.screenHeight()};
}

// The monitors cut to the screen; a screen that none of them shows is one
// monitor, so a stale list can never leave the whole screen dead.
std::vector<gfx::Rect> Shown() {
    std::vector<gfx::Rect> shown;
    for (const gfx::Rect& m : ctx().monitors)
        if (gfx::Rect r = m.intersect(Screen()); !r.empty()) shown.push_back(r);
    if (shown.empty()) shown.push_back(Screen());
    return shown;
}

gfx::Rect FromRECT(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

void ToRECT(const gfx::Rect& g, RECT* r) {
    r->left = static_cast<std::int16_t>(g.left);
    r->top = static_cast<std::int16_t>(g.top);
    r->right = static_cast<std::int16_t>(g.right);
    r->bottom = static_cast<std::int16_t>(g.bottom);
}

// Asked on every step of every roach: one monitor holding the whole
// rectangle (the usual answer) needs no region.
bool Touches(const gfx::Rect& r) {
    if (ctx().monitors.empty()) return false;
    gfx::Rect onScreen = r.intersect(Screen());
    if (onScreen.empty()) return false;
    std::vector<gfx::Rect> shown = Shown();
    for (const gfx::Rect& m : shown)
        if (onScreen.intersect(m) == onScreen) return false;
    gfx::Region dead(onScreen);
    for (const gfx::Rect& m : shown) dead.subtract(m);
    return !dead.empty();
}

// The monitor that shows the most of r, with the part it shows; an empty
// part when none shows any.
std::pair<gfx::Rect, gfx::Rect> ShowingMost(const gfx::Rect& r) {
    std::pair<gfx::Rect, gfx::Rect> best{{}, {r.left, r.top, r.left, r.top}};
    long bestArea = 0;
    for (const gfx::Rect& m : Shown()) {
        gfx::Rect part = r.intersect(m);
        long area = part.empty() ? 0 : static_cast<long>(part.width()) * part.height();
        if (area > bestArea) bestArea = area, best = {m, part};
    }
    return best;
}

// How far r must move along one axis to lie within [low, high); a rectangle
// longer than that lines up with low.
int ShiftInto(int from, int to, int low, int high) {
    if (from < low || to - from > high - low) return low - from;
    if (to > high) return high - to;
    return 0;
}

}  // namespace

gfx::Rect PrimaryMonitor() {
    Context& c = ctx();
    if (c.primaryMonitor < c.monitors.size())
        if (gfx::Rect r = c.monitors[c.primaryMonitor].intersect(Screen()); !r.empty()) return r;
    return Shown().front();
}

gfx::Rect MonitorAt(int x, int y) {
    std::vector<gfx::Rect> shown = Shown();
    gfx::Rect best = shown.front();
    long bestDistance = -1;
    for (const gfx::Rect& m : shown) {
        long dx = x < m.left ? m.left - x : x >= m.right ? x - m.right + 1 : 0;
        long dy = y < m.top ? m.top - y : y >= m.bottom ? y - m.bottom + 1 : 0;
        if (bestDistance < 0 || dx + dy < bestDistance) bestDistance = dx + dy, best = m;
    }
    return best;
}

gfx::Rect MonitorOf(HWND hwnd) {
    Context& c = ctx();
    // A child or owned window goes with the top-level window that owns it
    // (the count only guards against an owner loop).
    HWND top = TopLevelOf(hwnd);
    for (int hops = 0; hops < 32 && c.find(top) && c.find(c.get(top).owner); ++hops)
        top = TopLevelOf(c.get(top).owner);
    const Window* w = c.find(top);
    if (w && top != c.desktopWindow && w->visible) {
        auto [monitor, part] = ShowingMost(w->rect);
        if (!part.empty()) return monitor;
    }
    return PrimaryMonitor();
}

gfx::Rect CentredOn(const gfx::Rect& monitor, int width, int height) {
    int left = monitor.left + std::max(0, (monitor.width() - width) / 2);
    int top = monitor.top + std::max(0, (monitor.height() - height) / 2);
    return {left, top, left + width, top + height};
}

gfx::Rect KeptOn(const gfx::Rect& monitor, const gfx::Rect& r) {
    return r.offset(ShiftInto(r.left, r.right, monitor.left, monitor.right),
                    ShiftInto(r.top, r.bottom, monitor.top, monitor.bottom));
}

bool TouchesDeadArea(const gfx::Rect& r) {
    return Touches(r);
}

bool OnOneMonitor(const gfx::Rect& r) {
    if (ctx().monitors.empty()) return true;
    gfx::Rect onScreen = r.intersect(Screen());
    if (onScreen.empty()) return true;
    for (const gfx::Rect& m : Shown())
        if (onScreen.intersect(m) == onScreen) return true;
    return false;
}

void MonitorsChanged(std::vector<gfx::Rect> monitors, int primary) {
    Context& c = ctx();
    std::size_t chosen =
        primary >= 0 && static_cast<std::size_t>(primary) < monitors.size() ? primary : 0;
    if (monitors == c.monitors && chosen == c.primaryMonitor) return;
    c.monitors = std::move(monitors);
    c.primaryMonitor = chosen;
    gfx::Rect screen = c.get(c.desktopWindow).rect;
    ArrangeIconsAndTell(screen.width(), screen.height());
}

}  // namespace platform

using namespace platform;

BOOL TouchesDeadArea(const RECT* rect) {
    return Touches(FromRECT(*rect));
}

void MoveOutOfDeadArea(RECT* rect) {
    gfx::Rect r = FromRECT(*rect);
    if (!Touches(r)) return;
    gfx::Rect best = r;
    long bestDistance = -1;
    for (const gfx::Rect& m : Shown()) {
        gfx::Rect kept = KeptOn(m, r);
        long distance = std::labs(kept.left - r.left) + std::labs(kept.top - r.top);
        if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = kept;
    }
    ToRECT(best, rect);
}

void ClipOutOfDeadArea(RECT* rect) {
    gfx::Rect r = FromRECT(*rect);
    if (!Touches(r)) return;
    ToRECT(ShowingMost(r).second, rect);
}
