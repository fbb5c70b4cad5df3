/*
 * Works out on plain values how each sprite shows and which pool window can show it. PlanLooks
 * goes from the newest sprite to the oldest, so the look of every newer sprite is settled before
 * an older one loses pixels to it. ChooseWindow tries its sources in order of preference and turns
 * to SpareMostCopied once the pool is full.
 */
#include "platform/x11/sprite_plan.h"

#include <algorithm>

#include "platform/gfx/opaque_runs.h"

namespace platform::x11 {

void PlanLooks(const std::vector<PlannedSprite>& sprites, const gfx::Surface& surface,
               const std::function<bool(std::size_t)>& showsIcon, SpritePlan& plan) {
    plan.looks.assign(sprites.size(), Look::Whole);
    plan.parts.resize(sprites.size());
    // The resize above keeps rectangles from an earlier plan, so each list is emptied; clearing
    // also keeps its capacity.
    for (auto& p : plan.parts) p.clear();
    for (std::size_t i = sprites.size(); i-- > 0;) {
        const PlannedSprite& s = sprites[i];
        if (!s.touched) continue;
        gfx::Region own(s.rect);
        // A newer sprite found Gone takes nothing away, while an untouched one counts as Whole and
        // takes its full rectangle.
        for (std::size_t j = i + 1; j < sprites.size(); ++j)
            if (plan.looks[j] != Look::Gone) own.subtract(sprites[j].rect);
        if (own == gfx::Region(s.rect) && showsIcon(i)) continue;
        for (const gfx::Rect& r : own.rects()) gfx::OpaqueRuns(surface, r, plan.parts[i]);
        plan.looks[i] = plan.parts[i].empty() ? Look::Gone : Look::Part;
    }
}

namespace {

// The spare whose picture the most spares show: taking it keeps as many
// pictures as can be ready for the next turns.
int SpareMostCopied(const std::vector<PoolSlot>& pool) {
    auto spare = [](const PoolSlot& w) { return !w.inUse && !w.mapped; };
    int last = -1;
    for (const PoolSlot& w : pool) last = std::max(last, w.icon);
    std::vector<int> copies(static_cast<std::size_t>(last + 2));  // by picture, -1 first
    auto of = [&](const PoolSlot& w) -> int& {
        return copies[static_cast<std::size_t>(w.icon + 1)];
    };
    for (const PoolSlot& w : pool)
        if (spare(w)) ++of(w);
    int best = -1, bestCopies = 0;
    // The comparison is strict, so the first slot wins a tie: spares with icons 3, 5, 5 give the
    // first 5. Without a spare, best stays -1.
    for (std::size_t k = 0; k < pool.size(); ++k)
        if (spare(pool[k]) && of(pool[k]) > bestCopies)
            best = static_cast<int>(k), bestCopies = of(pool[k]);
    return best;
}

}  // namespace

int ChooseWindow(const std::vector<PoolSlot>& pool, int icon, bool whole,
                 const std::vector<int>& freed, std::size_t maxWindows) {
    auto freedWith = [&](auto&& usable) -> int {
        // A freed window may have been taken again, which inUse rules out. Unlike in spareWith, it
        // may still be mapped.
        for (int k : freed) {
            const PoolSlot& w = pool[static_cast<std::size_t>(k)];
            if (!w.inUse && usable(w)) return k;
        }
        return -1;
    };
    auto spareWith = [&](auto&& usable) -> int {
        for (std::size_t k = 0; k < pool.size(); ++k)
            if (!pool[k].inUse && !pool[k].mapped && usable(pool[k])) return static_cast<int>(k);
        return -1;
    };
    auto sameIcon = [icon](const PoolSlot& w) { return w.icon == icon; };
    auto any = [](const PoolSlot&) { return true; };
    int found = freedWith(sameIcon);
    if (found < 0 && !whole) found = freedWith(any);
    if (found < 0) found = spareWith(sameIcon);
    if (found < 0 && pool.size() >= maxWindows) found = SpareMostCopied(pool);
    if (found < 0 && pool.size() >= maxWindows) found = freedWith(any);
    return found;
}

}  // namespace platform::x11
