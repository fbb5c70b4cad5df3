#include "platform/wayland/foreign_sync.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/foreign.h"

namespace platform::wayland {

namespace {

// The mirrored window nearest above h in the layer's order; 0 when none
// is (our own windows in between are passed over).
HWND MirroredAbove(HWND h, const std::unordered_set<HWND>& mirrored) {
    HWND nearest = 0;
    for (HWND t : StackingOrder()) {
        if (t == h) return nearest;
        if (mirrored.contains(t)) nearest = t;
    }
    return 0;
}

// Where a window out of place goes: directly below the one listed above it;
// the topmost directly above the topmost of the others, so that windows of
// ours the layer put above them all stay there (the compositor's list leaves
// ours out).
HWND Under(HWND h, HWND above, const std::unordered_set<HWND>& mirrored) {
    if (above) return above;
    HWND last = 0;
    for (HWND t : StackingOrder()) {
        if (t != h && mirrored.contains(t)) return last;
        if (t != h) last = t;
    }
    return 0;
}

// The program's pixels that a rectangle of layout pixels touches at all:
// a window that covers part of a pixel hides what is drawn there.
gfx::Rect Outward(const gfx::Rect& r, int scale) {
    if (scale <= 1) return r;
    auto down = [scale](int v) { return v >= 0 ? v / scale : -((-v + scale - 1) / scale); };
    auto up = [scale, &down](int v) { return -down(-v); };
    return {down(r.left), down(r.top), up(r.right), up(r.bottom)};
}

}  // namespace

// The layer may be gone by now (it ends before the desktop that fed it):
// its windows are not touched here, clear() is for a compositor that left.
ForeignSync::~ForeignSync() = default;

void ForeignSync::apply(const WindowList& windows) {
    std::unordered_set<std::uint64_t> listed;
    for (const SourceWindow& w : windows)
        if (!w.ours) listed.insert(w.id);
    for (auto it = handles_.begin(); it != handles_.end();) {
        if (listed.contains(it->first)) {
            ++it;
            continue;
        }
        RemoveForeignWindow(it->second);
        shown_.erase(it->second);
        if (it->first == focused_) focused_ = 0;
        it = handles_.erase(it);
    }

    std::unordered_set<HWND> mirrored;
    for (const auto& [id, h] : handles_) mirrored.insert(h);

    // Top first: each window goes directly below the one listed above it; a
    // new topmost one goes to the top of everything, where a new window of
    // another program lands.
    HWND above = 0;
    std::uint64_t focused = 0;
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if (w->ours) continue;
        ForeignState s;
        s.rect = Outward(w->rect, scale_);
        s.visible = true;
        s.title = w->title;
        s.className = w->appId;
        if (w->focused) focused = w->id;
        auto known = handles_.find(w->id);
        HWND h;
        if (known == handles_.end()) {
            h = AddForeignWindow(s, above);
            if (!h) continue;
            handles_[w->id] = h;
            mirrored.insert(h);
            shown_[h] = s;
        } else {
            h = known->second;
            ForeignState& was = shown_[h];
            if (was.rect != s.rect || was.title != s.title || was.className != s.className) {
                UpdateForeignWindow(h, s);
                was = s;
            }
            if (MirroredAbove(h, mirrored) != above)
                RestackForeignWindow(h, Under(h, above, mirrored));
        }
        above = h;
    }

    // Only a change of focus is passed on: the layer may have made a window
    // of ours active since the compositor last told.
    if (focused != focused_) {
        focused_ = focused;
        SetForeignActiveWindow(focused ? handleOf(focused) : 0);
    }
}

void ForeignSync::clear() {
    for (const auto& [id, h] : handles_) RemoveForeignWindow(h);
    handles_.clear();
    shown_.clear();
    focused_ = 0;
}

HWND ForeignSync::handleOf(std::uint64_t id) const {
    auto it = handles_.find(id);
    return it == handles_.end() ? 0 : it->second;
}

}  // namespace platform::wayland
