// Squashing: the desktop filter sees every press on the bare desktop; one
// on a roach's image squashes it.  The splat shows for a second and two
// beeps sound; the last roach moves into the freed slot so that the slots
// stay without gaps.
#include "colony/state.h"
#include "roach/roach.h"

void InstallDesktopFilter() {
    desktopProcInstance = MakeProcInstance(DESKTOPWNDPROC, appInstance);
    desktopWindow = GetDesktopWindow();
    oldDesktopProc = static_cast<FARPROC>(GetWindowLong(desktopWindow, GWL_WNDPROC));
    SetWindowLong(desktopWindow, GWL_WNDPROC, static_cast<LONG>(desktopProcInstance));
}

// Safe to run twice: the teardown can run once from a failing roach and
// again when the main window is finally destroyed.
void RemoveDesktopFilter() {
    if (desktopProcInstance == 0) return;
    SetWindowLong(desktopWindow, GWL_WNDPROC, static_cast<LONG>(oldDesktopProc));
    FreeProcInstance(desktopProcInstance);
    desktopProcInstance = 0;
}

static int HitSlot(std::int16_t x, std::int16_t y) {
    for (std::uint16_t i = 0; i < roachCount; ++i) {
        const RoachSlot& s = roachSlots[i];
        if (s.left <= x && x <= s.right && s.top <= y && y <= s.bottom) return i;
    }
    return -1;
}

static void Squash(HWND window, std::uint16_t i) {
    DestroyWindow(roachWindows[i]);
    RECT area{roachSlots[i].left, roachSlots[i].top, roachSlots[i].right, roachSlots[i].bottom};
    InvalidateRect(window, &area, TRUE);
    SendMessage(window, WM_PAINT, 0, 0);
    HDC dc = GetDC(window);
    DrawIcon(dc, roachSlots[i].left, roachSlots[i].top, splatIcon);
    if (splatShown) {
        KillTimer(mainWindow, SPLAT_TIMER);
        InvalidateRect(GetDesktopWindow(), &splatRect, TRUE);
    }
    splatRect = area;
    splatShown = 1;
    SetTimer(mainWindow, SPLAT_TIMER, 1000, 0);
    MessageBeep(0);
    MessageBeep(0);
    ReleaseDC(window, dc);
    if (roachCount > 1 && i != roachCount - 1) {
        roachWindows[i] = roachWindows[roachCount - 1];
        roachSlots[i] = roachSlots[roachCount - 1];
        SendMessage(roachWindows[i], WM_SETSLOT, i, 0);
    }
    roachCount = roachCount - 1;
}

LRESULT DESKTOPWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        std::int16_t x = static_cast<std::int16_t>(LOWORD(lParam));
        std::int16_t y = static_cast<std::int16_t>(HIWORD(lParam));
        int hit = HitSlot(x, y);
        if (hit >= 0) {
            Squash(window, static_cast<std::uint16_t>(hit));
            return 1;
        }
    }
    return CallWindowProc(oldDesktopProc, window, message, wParam, lParam);
}

void EraseSplat() {
    KillTimer(mainWindow, SPLAT_TIMER);
    InvalidateRect(desktopWindow, &splatRect, TRUE);
    UpdateWindow(desktopWindow);
    splatRect.left = 0;
    splatRect.right = 0;
    splatShown = 0;
}
