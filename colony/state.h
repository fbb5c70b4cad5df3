// The colony's shared state: which roach windows exist, where each roach is
// on the screen, whether it hides, the screen and icon sizes, the four
// settings and the sprites.  Every part of the program reads and writes
// these globals on the one thread it runs on.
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

extern HINSTANCE appInstance;
extern HWND mainWindow;
extern HWND desktopWindow;
extern FARPROC oldDesktopProc;
extern FARPROC desktopProcInstance;
extern std::int16_t screenWidth;
extern std::int16_t screenHeight;
extern std::int16_t iconWidth;
extern std::int16_t iconHeight;
extern std::uint16_t roachCount;
extern HWND roachWindows[MAX_ROACHES];
extern RoachSlot roachSlots[MAX_ROACHES];
extern std::uint16_t creatingIndex;
extern HICON directionIcons[9];
extern HICON splatIcon;
extern RECT splatRect;
// Whether a splat is on the desktop.  Kept apart from splatRect because a
// roach squashed against the left edge has a splat whose left edge is 0.
extern std::int16_t splatShown;
extern std::uint16_t defaultRoachCount;
extern std::uint16_t roachSpeed;
extern std::uint16_t wanderInterval;
extern std::int16_t minimizeOnStart;
extern std::int16_t noMinSwitch;

// Puts slot index at a random place wholly on the screen (two draws: x then
// y) with its block count reset; its settled flag is left as it was.
void PlaceSlotAtRandom(std::uint16_t index);

// The direction index of a step: h is 0 moving left, 1 not moving
// horizontally, 2 moving right; v is 0 moving down, 1 not moving vertically,
// 2 moving up.
constexpr int DirectionIndex(int h, int v) {
    return h + 3 * v;
}
constexpr int DIRECTION_STILL = 4;
