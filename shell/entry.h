// The program's entry and its main window.
#pragma once

#include "platform/win16.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
LRESULT MAINROACHWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// System-menu commands the program appends to the icon's menu.
constexpr WPARAM IDM_ADDROACH = 100;
constexpr WPARAM IDM_DELETEROACH = 101;
constexpr WPARAM IDM_OPTIONS = 102;
constexpr WPARAM IDM_RESCATTER = 103;
constexpr WPARAM IDM_ABOUT = 104;
