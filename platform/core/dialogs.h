// The dialog manager's reach for the rest of the layer: which dialog is on
// top, what it was built from, and clicking its controls as a person would.
#pragma once

#include <string>

#include "platform/win16.h"

namespace platform {

HWND TopDialog();                                // the topmost open dialog, or 0
std::string DialogTemplateName(HWND dlg);        // the template it was made from
bool ClickScrollArrow(HWND scrollBar, bool up);  // false if not a scroll bar
bool ClickButton(HWND button);                   // false if not a button
bool IsCheckBox(HWND hwnd);

}  // namespace platform
