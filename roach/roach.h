// The roaches: their windows, their running, their wandering, and the
// desktop filter that squashes them.
#pragma once

#include <cstdint>

#include "platform/win16.h"

constexpr UINT STEP_TIMER = 1;
constexpr UINT WANDER_TIMER = 2;
constexpr UINT SPLAT_TIMER = 2;  // on the main window
constexpr UINT WM_SETSLOT = WM_USER + 1;
constexpr char ROACH_CLASS[] = "RoachClass";
constexpr char ROACH_PROPERTY[] = "WINDOWWORD";

// One per roach window, in the local heap, reached through ROACH_PROPERTY.
struct RoachData {
    HICON surpriseIcon;
    std::int16_t running;
    std::int16_t wandering;
    RECT target;
    std::int16_t direction;
    HLOCAL memHandle;
    std::uint16_t slot;
};

// roach_window.cpp
BOOL RegisterRoachClass();
HWND CreateRoach(std::uint16_t index);
LRESULT INDROACHWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void EndOnTimerFailure(HWND window);

// step.cpp
void StepTick(HWND window, HLOCAL handle);
int StepRoach(HWND window, RoachData* roach, std::uint16_t count);

// wander.cpp
void WanderTick(HWND window, HLOCAL handle);
HWND TopWindowFromPoint(POINT point, HWND desktop);
struct RoachSlot;
void PlaceWanderStart(RoachSlot& slot, const RECT& target, const RECT& cover, int edgeDraw);

// squash.cpp
void InstallDesktopFilter();
void RemoveDesktopFilter();
LRESULT DESKTOPWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void EraseSplat();
