// The dialog controls of the layer: STATIC, EDIT, BUTTON and SCROLLBAR, child
// windows with their own procedures and the Windows 3.x look.
#pragma once

#include <functional>

#include "platform/core/canvas.h"
#include "platform/gfx/geometry.h"
#include "platform/win16.h"

namespace platform {

// Registers the four control classes that are not registered yet.
void RegisterControlClasses();

LRESULT StaticControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Answers WM_PAINT for a control: its client area erased to the dialog's white
// background, then draw(canvas, client area in screen coordinates).
void PaintControl(HWND hwnd, const std::function<void(const Canvas&, const gfx::Rect&)>& draw);

// True when hwnd is a control of that class (upper-case name).
bool IsControl(HWND hwnd, const char* className);

// Low nibble of a button's style: BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX...
DWORD ButtonType(HWND button);
bool IsPushButton(HWND hwnd);

// The mouse belongs to one control from a press until the release.
void CaptureMouse(HWND hwnd);
void ReleaseMouse(HWND hwnd);

}  // namespace platform
