// Minimizing the other windows at start, so the roaches have a bare desktop.
#include "shell/minimize.h"

#include "colony/state.h"

BOOL MinimizeEnumProc(HWND window, LPARAM) {
    char className[150];
    GetClassName(window, className, sizeof className);
    LONG style = GetWindowLong(window, GWL_STYLE);
    if (!IsIconic(window) && className[0] != '#' && (style & WS_MINIMIZEBOX) &&
        IsWindowVisible(window))
        ShowWindow(window, SW_MINIMIZE);
    return 1;
}

void MinimizeOtherWindows() {
    FARPROC enumProc = MakeProcInstance(MinimizeEnumProc, appInstance);
    if (!enumProc) return;
    EnumWindows(enumProc, 0);
    FreeProcInstance(enumProc);
}
