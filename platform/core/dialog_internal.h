// What the dialog manager's files share: the state a dialog carries, and the
// hooks its controls call when focus moves.
#pragma once

#include <string>
#include <vector>

#include "platform/core/context.h"

namespace platform {

struct DialogState : WindowExtra {
    DLGPROC proc = nullptr;
    std::string templateName;
    std::vector<HWND> controls;  // creation order, which is also the tab order
    WORD defaultId = IDOK;       // the template's BS_DEFPUSHBUTTON
    HWND lastFocus = 0;          // the control that had the focus last
    int result = 0;
    bool ended = false;
};

// --- dialog.cpp
DialogState* DialogStateOf(HWND hwnd);  // null unless hwnd is a dialog
int DialogUnitsToPixelsX(int du);
int DialogUnitsToPixelsY(int du);

// --- dialog_proc.cpp
// The keyboard of a running dialog: Tab and Shift+Tab move the focus, Enter
// presses the default button, Esc cancels.  True when msg was one of those.
bool DialogKeyboard(HWND dlg, const MSG& msg);
HWND FirstTabStop(HWND dlg);
// The id Enter sends: the push button with the focus, else the template's
// default push button, else IDOK.
WORD DefaultButtonId(HWND dlg);
// A control of a dialog gained or lost the focus.
void DialogFocusChanged(HWND control, bool gained);

}  // namespace platform
