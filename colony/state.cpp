#include "colony/state.h"

#include "colony/random.h"

#define COLONY_DEFINE_GLOBAL(type, name, bound, start) type name bound start;
COLONY_GLOBALS(COLONY_DEFINE_GLOBAL)
#undef COLONY_DEFINE_GLOBAL

// A place that touches the part of the screen no monitor shows is drawn
// again, a few times, before the last one drawn is moved onto a monitor.
void PlaceSlotAtRandom(std::uint16_t index) {
    RoachSlot& s = roachSlots[index];
    for (int tries = 0; tries < 8; ++tries) {
        std::int16_t x = static_cast<std::int16_t>(Random() % (screenWidth - iconWidth));
        std::int16_t y = static_cast<std::int16_t>(Random() % (screenHeight - iconHeight));
        s.left = x;
        s.top = y;
        s.right = static_cast<std::int16_t>(x + iconWidth);
        s.bottom = static_cast<std::int16_t>(y + iconHeight);
        RECT place{s.left, s.top, s.right, s.bottom};
        if (!TouchesDeadArea(&place)) break;
    }
    MoveSlotOutOfDeadArea(s);
    s.blockCount = 0;
}

void MoveSlotOutOfDeadArea(RoachSlot& s) {
    RECT place{s.left, s.top, s.right, s.bottom};
    MoveOutOfDeadArea(&place);
    s.left = place.left, s.top = place.top, s.right = place.right, s.bottom = place.bottom;
}
