#include "platform/x11/stacking.h"

#include <algorithm>

namespace platform::x11 {

SpritePlace SpritePlaceIn(const std::vector<StackedWindow>& bottomFirst) {
    SpritePlace p;
    for (const StackedWindow& w : bottomFirst) {
        if (!w.shows || w.sprite) continue;
        if (w.desktopType) {
            p.aboveDesktop = w.id;
            p.belowWindow = 0;
        } else if (!p.belowWindow) {
            p.belowWindow = w.id;
        }
    }
    if (p.aboveDesktop) p.belowWindow = 0;
    return p;
}

bool SpritesMisplacedIn(const std::vector<StackedWindow>& bottomFirst) {
    // The topmost desktop window must lie below every sprite, and every
    // other window above the desktop window above every sprite.
    std::size_t desktop = 0, lowestSprite = bottomFirst.size(), highestSprite = 0, lowestOther = 0;
    bool anyDesktop = false, anySprite = false, anyOther = false;
    for (std::size_t i = 0; i < bottomFirst.size(); ++i) {
        const StackedWindow& w = bottomFirst[i];
        if (w.sprite) {
            lowestSprite = std::min(lowestSprite, i);
            highestSprite = i;
            anySprite = true;
        } else if (w.shows && w.desktopType) {
            desktop = i;
            anyDesktop = true;
            anyOther = false;  // what lies below the desktop window is out of sight
        } else if (w.shows && !anyOther) {
            lowestOther = i;
            anyOther = true;
        }
    }
    if (!anySprite) return false;
    return (anyDesktop && lowestSprite < desktop) || (anyOther && highestSprite > lowestOther);
}

namespace {

// The element just above h in the list, skipping `skip`; 0 when h is the
// topmost.
HWND Preceding(const std::vector<HWND>& topFirst, HWND h, HWND skip) {
    HWND last = 0;
    for (HWND t : topFirst) {
        if (t == skip) continue;
        if (t == h) return last;
        last = t;
    }
    return 0;
}

}  // namespace

std::optional<HWND> ForeignPlace(const std::vector<HWND>& topFirst, HWND window, HWND below,
                                 HWND above) {
    auto index = [&](HWND h) {
        return std::find(topFirst.begin(), topFirst.end(), h) - topFirst.begin();
    };
    auto me = std::find(topFirst.begin(), topFirst.end(), window) - topFirst.begin();
    bool listed = me != static_cast<std::ptrdiff_t>(topFirst.size());
    if (listed && (!below || index(below) > me) && (!above || index(above) < me))
        return std::nullopt;
    // Just above the neighbour below it, wherever our own windows lie; with
    // none below, just below the neighbour above.
    if (below) return Preceding(topFirst, below, window);
    return above;
}

}  // namespace platform::x11
