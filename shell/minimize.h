/*
 * Declares the minimizing of other windows, which runs MinimizeEnumProc through EnumWindows.
 */
#pragma once

#include "platform/win16.h"

void MinimizeOtherWindows();
BOOL MinimizeEnumProc(HWND window, LPARAM lParam);
