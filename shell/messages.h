// ShowMessage, the one routine through which every message box is shown,
// and the message string ids.
#pragma once

#include "platform/win16.h"

constexpr UINT IDS_REGISTER_CLASS_FAILED = 2000;
constexpr UINT IDS_CREATE_WINDOW_FAILED = 2001;
constexpr UINT IDS_NO_MEMORY = 2002;
constexpr UINT IDS_NO_TIMERS = 2003;
constexpr UINT IDS_CREATE_ROACH_FAILED = 2004;
constexpr UINT IDS_TOO_MANY_ROACHES = 2005;
constexpr UINT IDS_NO_ROACHES = 2006;
constexpr UINT IDS_DELAY_TOO_LONG = 2007;
constexpr UINT IDS_DELAY_TOO_SHORT = 2008;
constexpr UINT IDS_TOO_MANY_ROACHES_SET = 2009;
constexpr UINT IDS_TOO_FEW_ROACHES_SET = 2010;
constexpr UINT IDS_SETTINGS_NOT_SAVED = 2011;

constexpr int MESSAGE_LENGTH = 200;

int ShowMessage(HWND owner, UINT stringId, LPCSTR appendedText, UINT boxStyle);
