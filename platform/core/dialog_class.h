// The dialog class "#32770", shared by message boxes and dialogs as it always
// was.  Its one window procedure looks at what kind of window it serves and
// hands the message to the message-box code or to the dialog manager.
#pragma once

#include "platform/win16.h"

namespace platform {

inline constexpr char kDialogClass[] = "#32770";

// Registers the class once per context.
void RegisterDialogClass();

LRESULT MessageBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // msgbox.cpp
LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // dialog_proc.cpp
bool IsDialogWindow(HWND hwnd);  // made by DialogBox, as opposed to a message box

}  // namespace platform
