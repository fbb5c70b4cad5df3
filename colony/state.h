// The colony's shared state: which roach windows exist, where each roach is
// on the screen, whether it hides, the screen and icon sizes, the four
// settings, the sprites and the random generator's state.  Every part of the
// program reads and writes these globals on the one thread it runs on.
#pragma once

#include <cstdint>

#include "platform/win16.h"

constexpr int MAX_ROACHES = 10;

struct RoachSlot {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
    std::uint8_t blockCount;  // consecutive steps another roach stood in the way
    std::int16_t settled;     // 1 while hidden under cover after arriving
};

// Every global of the program, each once: type, name, array bound (empty for
// one value) and the value it starts with (empty for zero).  They are
// declared below and defined in state.cpp from this list, and the scenario
// driver resets and keeps them whole from it (observe.cpp), so a new global
// is one line here and nowhere else.
#define COLONY_GLOBALS(X)                                                       \
    X(HINSTANCE, appInstance, , )                                               \
    X(HWND, mainWindow, , )                                                     \
    X(HWND, desktopWindow, , )                                                  \
    X(FARPROC, oldDesktopProc, , )                                              \
    X(FARPROC, desktopProcInstance, , )                                         \
    X(std::int16_t, screenWidth, , )                                            \
    X(std::int16_t, screenHeight, , )                                           \
    X(std::int16_t, iconWidth, , )                                              \
    X(std::int16_t, iconHeight, , )                                             \
    X(std::uint16_t, roachCount, , )                                            \
    X(HWND, roachWindows, [MAX_ROACHES], )                                      \
    X(RoachSlot, roachSlots, [MAX_ROACHES], )                                   \
    X(std::uint16_t, creatingIndex, , )                                         \
    X(HICON, directionIcons, [9], )                                             \
    X(HICON, splatIcon, , )                                                     \
    X(RECT, splatRect, , )                                                      \
    /* Whether a splat is on the desktop.  Kept apart from splatRect because */ \
    /* a roach squashed against the left edge has a splat whose left is 0.   */ \
    X(std::int16_t, splatShown, , )                                             \
    X(std::uint16_t, defaultRoachCount, , )                                     \
    X(std::uint16_t, roachSpeed, , )                                            \
    X(std::uint16_t, wanderInterval, , )                                        \
    X(std::int16_t, minimizeOnStart, , = 1)                                     \
    X(std::int16_t, noMinSwitch, , )                                            \
    /* The random generator's state (colony/random.h). */                       \
    X(std::uint32_t, randomState, , )

#define COLONY_DECLARE_GLOBAL(type, name, bound, start) extern type name bound;
COLONY_GLOBALS(COLONY_DECLARE_GLOBAL)
#undef COLONY_DECLARE_GLOBAL

// Puts slot index at a random place wholly on the screen (two draws: x then
// y, drawn again while the place lies partly where no monitor shows) with its
// block count reset; its settled flag is left as it was.
void PlaceSlotAtRandom(std::uint16_t index);

// A slot that lies partly where no monitor shows goes onto the nearest
// monitor; any other stays where it is.
void MoveSlotOutOfDeadArea(RoachSlot& s);

// The direction index of a step: h is 0 moving left, 1 not moving
// horizontally, 2 moving right; v is 0 moving down, 1 not moving vertically,
// 2 moving up.
constexpr int DirectionIndex(int h, int v) {
    return h + 3 * v;
}
constexpr int DIRECTION_STILL = 4;
