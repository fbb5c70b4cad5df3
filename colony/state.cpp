#include "colony/state.h"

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
