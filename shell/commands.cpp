#include "shell/commands.h"

#include "colony/state.h"
#include "roach/roach.h"
#include "shell/messages.h"

// After the "maximum reached" box each roach window is asked to repaint its
// whole self: one that is exposed then runs for cover, one that is covered
// stays.  (The slot's screen rectangle is no use as a client rectangle.)
static void RefreshRoaches() {
    for (std::uint16_t i = 0; i < roachCount; ++i)
        if (roachWindows[i] != 0) InvalidateRect(roachWindows[i], nullptr, TRUE);
}

void AddRoach() {
    if (roachCount >= MAX_ROACHES) {
        ShowMessage(mainWindow, IDS_TOO_MANY_ROACHES, nullptr, MB_OK | MB_ICONINFORMATION);
        RefreshRoaches();
        return;
    }
    creatingIndex = roachCount;
    HWND handle = CreateRoach(roachCount);
    if (handle == 0) {
        ShowMessage(mainWindow, IDS_CREATE_ROACH_FAILED, nullptr, MB_OK | MB_ICONINFORMATION);
        return;
    }
    MessageBeep(0);
    roachWindows[roachCount] = handle;
    roachCount = roachCount + 1;
}

void DeleteRoach() {
    if (roachCount == 0) {
        ShowMessage(mainWindow, IDS_NO_ROACHES, nullptr, MB_OK | MB_ICONINFORMATION);
        return;
    }
    roachCount = roachCount - 1;
    if (roachWindows[roachCount] != 0) {
        DestroyWindow(roachWindows[roachCount]);
        roachWindows[roachCount] = 0;
    }
}

void ReScatter() {
    for (std::uint16_t i = 0; i < roachCount; ++i) {
        if (roachWindows[i] == 0) continue;
        if (roachSlots[i].settled != 1) continue;
        PlaceSlotAtRandom(i);
        SetWindowPos(roachWindows[i], 0, roachSlots[i].left, roachSlots[i].top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Roaches the new screen leaves outside, or where no monitor shows now, are
// put back where ReScatter puts roaches, their old place erased; one
// wandering to a spot the screen no longer shows makes for cover instead.
void ScreenChanged(std::int16_t width, std::int16_t height) {
    screenWidth = width;
    screenHeight = height;
    for (std::uint16_t i = 0; i < roachCount; ++i) {
        if (roachWindows[i] == 0) continue;
        HLOCAL handle = GetProp(roachWindows[i], ROACH_PROPERTY);
        RoachData* roach = static_cast<RoachData*>(LocalLock(handle));
        if (roach != nullptr && roach->wandering == 1 &&
            (roach->target.right > width || roach->target.bottom > height ||
             TouchesDeadArea(&roach->target)))
            roach->wandering = 0;
        if (roach != nullptr) LocalUnlock(handle);
        RoachSlot& s = roachSlots[i];
        RECT place{s.left, s.top, s.right, s.bottom};
        if (s.right <= width && s.bottom <= height && !TouchesDeadArea(&place)) continue;
        RECT old{s.left, s.top, s.right, s.bottom};
        InvalidateRect(GetDesktopWindow(), &old, TRUE);
        PlaceSlotAtRandom(i);
        SetWindowPos(roachWindows[i], 0, s.left, s.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
