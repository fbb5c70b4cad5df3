// The "#32770" class procedure.  A dialog is known by the state DialogBox
// attaches to it; everything else of this class is a message box (or a window
// still being created, which either procedure passes to the defaults).
#include "platform/core/dialog_class.h"

#include "platform/core/internal.h"

namespace platform {

static LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsDialogWindow(hwnd)) return DialogWindowProc(hwnd, message, wParam, lParam);
    return MessageBoxWindowProc(hwnd, message, wParam, lParam);
}

void RegisterDialogClass() {
    if (ctx().classes.count(kDialogClass)) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = DialogClassProc;
    wc.lpszClassName = kDialogClass;
    RegisterClass(&wc);
}

}  // namespace platform
