// The settings file: read once at start, saved by the Options dialog.
#pragma once

#include "platform/win16.h"

constexpr char SETTINGS_FILE[] = "SKITTRAX.INI";
constexpr char SETTINGS_SECTION[] = "SkitTrax";

void ReadSettings();
// FALSE when the file could not be written; GetProfileErrorText says why.
BOOL SaveSettings();
