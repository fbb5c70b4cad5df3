#include "colony/state.h"

#include "colony/random.h"

HINSTANCE appInstance;
HWND mainWindow;
HWND desktopWindow;
FARPROC oldDesktopProc;
FARPROC desktopProcInstance;
std::int16_t screenWidth;
std::int16_t screenHeight;
std::int16_t iconWidth;
std::int16_t iconHeight;
std::uint16_t roachCount;
HWND roachWindows[MAX_ROACHES];
RoachSlot roachSlots[MAX_ROACHES];
std::uint16_t creatingIndex;
HICON directionIcons[9];
HICON splatIcon;
RECT splatRect;
std::int16_t splatShown;
std::uint16_t defaultRoachCount;
std::uint16_t roachSpeed;
std::uint16_t wanderInterval;
std::int16_t minimizeOnStart = 1;
std::int16_t noMinSwitch;

void PlaceSlotAtRandom(std::uint16_t index) {
    std::int16_t x = static_cast<std::int16_t>(Random() % (screenWidth - iconWidth));
    std::int16_t y = static_cast<std::int16_t>(Random() % (screenHeight - iconHeight));
    roachSlots[index].left = x;
    roachSlots[index].top = y;
    roachSlots[index].right = static_cast<std::int16_t>(x + iconWidth);
    roachSlots[index].bottom = static_cast<std::int16_t>(y + iconHeight);
    roachSlots[index].blockCount = 0;
}
