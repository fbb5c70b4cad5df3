// A roach's window: never drawn into, it is the roach's sensor.  While the
// roach hides, its window lies under the cover at the roach's place; when
// the cover moves away the window is asked to paint, finds itself exposed,
// and startles the roach: the window hides, the surprised sprite appears on
// the desktop and the roach starts running half a second later.
#include "colony/state.h"
#include "roach/roach.h"
#include "shell/messages.h"

BOOL RegisterRoachClass() {
    WNDCLASS wc{};
    wc.style = 0;
    wc.lpfnWndProc = INDROACHWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = appInstance;
    wc.hIcon = 0;
    wc.hCursor = 0;
    wc.hbrBackground = 0;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = ROACH_CLASS;
    return RegisterClass(&wc) != 0;
}

HWND CreateRoach(std::uint16_t index) {
    PlaceSlotAtRandom(index);
    HWND window =
        CreateWindow(ROACH_CLASS, nullptr, WS_POPUP, roachSlots[index].left, roachSlots[index].top,
                     iconWidth, iconHeight, 0, 0, appInstance, nullptr);
    if (window == 0) return 0;
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return window;
}

// A roach that cannot get a timer cannot go on, and neither can the colony.
// The caller has let go of its record: from the box on, this roach's record
// and slot may already be gone.
void EndOnTimerFailure(HWND window) {
    ShowMessage(window, IDS_NO_TIMERS, nullptr, MB_ICONINFORMATION);
    if (mainWindow == 0) {
        // Still inside the main window's creation: there is no main window to
        // tear down yet, so end the way a failed creation ends.
        PostQuitMessage(0);
        return;
    }
    SendMessage(mainWindow, WM_DESTROY, 0, 0);
}

static LRESULT OnCreate(HWND window) {
    HLOCAL handle = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, sizeof(RoachData));
    RoachData* roach = handle ? static_cast<RoachData*>(LocalLock(handle)) : nullptr;
    if (roach == nullptr) {
        if (handle) LocalFree(handle);
        ShowMessage(window, IDS_NO_MEMORY, nullptr, MB_ICONINFORMATION);
        PostQuitMessage(0);
        return 0;
    }
    roach->running = 0;
    roach->wandering = 0;
    roach->surpriseIcon = LoadIcon(appInstance, "SKTX_SURPRISE");
    roach->slot = creatingIndex;
    roach->memHandle = handle;
    LocalUnlock(handle);
    SetProp(window, ROACH_PROPERTY, handle);
    desktopWindow = GetDesktopWindow();
    return 0;
}

static LRESULT OnDestroy(HWND window) {
    HLOCAL handle = GetProp(window, ROACH_PROPERTY);
    RoachData* roach = handle ? static_cast<RoachData*>(LocalLock(handle)) : nullptr;
    KillTimer(window, STEP_TIMER);
    KillTimer(window, WANDER_TIMER);
    if (roach != nullptr) {
        RoachSlot& s = roachSlots[roach->slot];
        RECT area{s.left, s.top, s.right, s.bottom};
        InvalidateRect(GetDesktopWindow(), &area, TRUE);
    }
    if (handle) {
        LocalUnlock(handle);
        LocalFree(handle);
    }
    RemoveProp(window, ROACH_PROPERTY);
    return 0;
}

// Whether the window under the roach's centre hides it: that window's part
// on the screen (on a monitor) must be at least as high and as wide as the
// roach.
static bool IsCovered(HWND window, const RECT& r) {
    POINT centre{static_cast<std::int16_t>((r.left + r.right) / 2),
                 static_cast<std::int16_t>((r.top + r.bottom) / 2)};
    HWND under = WindowFromPoint(centre);
    if (under == 0 || under == window || under == desktopWindow) return false;
    RECT q;
    GetWindowRect(under, &q);
    ClipOutOfDeadArea(&q);
    int high = (q.bottom < screenHeight ? q.bottom : screenHeight) - (q.top > 0 ? q.top : 0);
    int wide = (q.right < screenWidth ? q.right : screenWidth) - (q.left > 0 ? q.left : 0);
    return high >= r.bottom - r.top && wide >= r.right - r.left;
}

static LRESULT OnPaint(HWND window) {
    HLOCAL handle = GetProp(window, ROACH_PROPERTY);
    RoachData* roach = handle ? static_cast<RoachData*>(LocalLock(handle)) : nullptr;
    RECT r;
    GetWindowRect(window, &r);
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
    if (roach == nullptr) return 0;
    if (roach->running == 1 || IsCovered(window, r)) {
        LocalUnlock(handle);
        return 0;
    }
    // Exposed: the roach is startled.
    ShowWindow(window, SW_HIDE);
    HDC dc = GetDC(desktopWindow);
    DrawIcon(dc, roachSlots[roach->slot].left, roachSlots[roach->slot].top, roach->surpriseIcon);
    ReleaseDC(desktopWindow, dc);
    KillTimer(window, STEP_TIMER);
    KillTimer(window, WANDER_TIMER);
    roach->running = 0;
    if (SetTimer(window, STEP_TIMER, 500, 0) == 0) {
        LocalUnlock(handle);
        EndOnTimerFailure(window);
        return 0;
    }
    roachSlots[roach->slot].settled = 0;
    LocalUnlock(handle);
    return 0;
}

static LRESULT OnSetSlot(HWND window, WPARAM slot) {
    HLOCAL handle = GetProp(window, ROACH_PROPERTY);
    RoachData* roach = handle ? static_cast<RoachData*>(LocalLock(handle)) : nullptr;
    if (roach == nullptr) return 0;
    roach->slot = slot;
    LocalUnlock(handle);
    return 0;
}

LRESULT INDROACHWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(window);
        case WM_DESTROY:
            return OnDestroy(window);
        case WM_PAINT:
            return OnPaint(window);
        case WM_TIMER: {
            if (GetSysModalWindow() != 0) return 0;
            HLOCAL handle = GetProp(window, ROACH_PROPERTY);
            if (handle == 0) return 0;
            if (wParam == STEP_TIMER) StepTick(window, handle);
            if (wParam == WANDER_TIMER) WanderTick(window, handle);
            return 0;
        }
        case WM_SETSLOT:
            return OnSetSlot(window, wParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}
