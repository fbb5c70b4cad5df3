// Clicking a dialog's controls as a person would, for the scenario driver: a
// press and a release at a point of the control, posted as input, so they go
// through the same queue and the same refusals (a disabled dialog, a
// system-modal box) as real clicks.
#include "platform/core/controls.h"
#include "platform/core/dialogs.h"
#include "platform/core/internal.h"

namespace platform {

namespace {

void PostClick(HWND hwnd, int x, int y) {
    LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    PostInput(hwnd, WM_LBUTTONDOWN, 0, at);
    PostInput(hwnd, WM_LBUTTONUP, 0, at);
}

}  // namespace

bool ClickScrollArrow(HWND scrollBar, bool up) {
    if (!IsControl(scrollBar, "SCROLLBAR")) return false;
    RECT r;
    GetClientRect(scrollBar, &r);
    PostClick(scrollBar, r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
    return true;
}

bool ClickButton(HWND button) {
    if (!IsControl(button, "BUTTON")) return false;
    RECT r;
    GetClientRect(button, &r);
    PostClick(button, r.right / 2, r.bottom / 2);
    return true;
}

bool IsCheckBox(HWND hwnd) {
    DWORD type = ButtonType(hwnd);
    return IsControl(hwnd, "BUTTON") && (type == 0x2 || type == BS_AUTOCHECKBOX);
}

}  // namespace platform
