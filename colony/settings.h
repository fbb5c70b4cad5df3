// The settings file: read once at start, saved by the Options dialog.
#pragma once

constexpr char SETTINGS_FILE[] = "SKITTRAX.INI";
constexpr char SETTINGS_SECTION[] = "SkitTrax";

void ReadSettings();
void SaveSettings();
