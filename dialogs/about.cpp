// The About box: the program's icon, name and version, centred on the
// screen and system-modal, so the colony stands still while it is up.
#include "colony/state.h"
#include "dialogs/dialogs.h"

void OpenAboutBox() {
    MessageBeep(0);
    FARPROC procedure = MakeProcInstance(ABOUTDLGPROC, appInstance);
    if (procedure != 0) DialogBox(appInstance, "ABOUT", 0, procedure);
    FreeProcInstance(procedure);
}

static void CentreOnScreen(HWND hDlg) {
    RECT r;
    GetWindowRect(hDlg, &r);
    std::int16_t x = static_cast<std::int16_t>(
        static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2);
    std::int16_t y = static_cast<std::int16_t>(
        static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2);
    SetWindowPos(hDlg, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOnScreen(hDlg);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK) {
                EndDialog(hDlg, 1);
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(hDlg, 2);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}
