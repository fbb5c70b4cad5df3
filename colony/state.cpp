#include "colony/state.h"

#include "colony/random.h"

#define COLONY_DEFINE_GLOBAL(type, name, bound, start) type name bound start;
COLONY_GLOBALS(COLONY_DEFINE_GLOBAL)
#undef COLONY_DEFINE_GLOBAL

void PlaceSlotAtRandom(std::uint16_t index) {
    std::int16_t x = static_cast<std::int16_t>(Random() % (screenWidth - iconWidth));
    std::int16_t y = static_cast<std::int16_t>(Random() % (screenHeight - iconHeight));
    roachSlots[index].left = x;
    roachSlots[index].top = y;
    roachSlots[index].right = static_cast<std::int16_t>(x + iconWidth);
    roachSlots[index].bottom = static_cast<std::int16_t>(y + iconHeight);
    roachSlots[index].blockCount = 0;
}
