// The Options dialog and the About box.
#pragma once

#include "platform/win16.h"

constexpr int IDC_ROACHES = 300;
constexpr int IDC_ROACHES_SCROLL = 301;
constexpr int IDC_SPEED = 302;
constexpr int IDC_SPEED_SCROLL = 303;
constexpr int IDC_WANDER = 304;
constexpr int IDC_WANDER_SCROLL = 305;
constexpr int IDC_MINIMIZE = 310;

void OpenOptionsDialog();
void OpenAboutBox();
BOOL OPTIONSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// Returns 1 when value lies within the bounds, both included, else 0. With report 0 a refusal only
// beeps, so the dialog, control and message arguments are unused and may be 0.
int CheckRange(UINT value, UINT minimum, UINT maximum, BOOL report, HWND dialog, int controlId,
               UINT belowMessage, UINT aboveMessage);
