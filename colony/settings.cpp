// Each key has a default for when it is missing, a range it must lie in and
// a replacement for a value outside it.  The file is read with unsigned
// 16-bit results, so "-5" reads as 65531 and is out of range.
#include "colony/settings.h"

#include <cstdio>

#include "colony/state.h"

void ReadSettings() {
    UINT value = GetPrivateProfileInt(SETTINGS_SECTION, "Roaches", 0, SETTINGS_FILE);
    if (value < 1 || value > 10) value = 4;
    defaultRoachCount = value;
    roachCount = defaultRoachCount;

    value = GetPrivateProfileInt(SETTINGS_SECTION, "Speed", 0, SETTINGS_FILE);
    if (value < 1 || value > 30000) value = 100;
    roachSpeed = value;

    value = GetPrivateProfileInt(SETTINGS_SECTION, "Wander", 30001, SETTINGS_FILE);
    if (value > 30000) value = 15000;
    wanderInterval = value;

    value = GetPrivateProfileInt(SETTINGS_SECTION, "NoMin", 0, SETTINGS_FILE);
    minimizeOnStart = value == 0 ? 1 : 0;
}

static void WriteNumber(LPCSTR key, UINT value) {
    char text[8];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    WritePrivateProfileString(SETTINGS_SECTION, key, text, SETTINGS_FILE);
}

void SaveSettings() {
    WriteNumber("Roaches", defaultRoachCount);
    WriteNumber("Speed", roachSpeed);
    WriteNumber("Wander", wanderInterval);
    WritePrivateProfileString(SETTINGS_SECTION, "NoMin", minimizeOnStart == 1 ? "0" : "1",
                              SETTINGS_FILE);
}
