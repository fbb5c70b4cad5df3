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

static const LPCSTR SETTINGS_KEYS[] = {"Roaches", "Speed", "Wander", "NoMin"};

// The four keys go to the file in one change, so that a save never lands in part.
BOOL SaveSettings() {
    char roaches[8], speed[8], wander[8];
    std::snprintf(roaches, sizeof roaches, "%u", static_cast<unsigned>(defaultRoachCount));
    std::snprintf(speed, sizeof speed, "%u", static_cast<unsigned>(roachSpeed));
    std::snprintf(wander, sizeof wander, "%u", static_cast<unsigned>(wanderInterval));
    const LPCSTR values[] = {roaches, speed, wander, minimizeOnStart == 1 ? "0" : "1"};
    static_assert(
        sizeof values / sizeof values[0] == sizeof SETTINGS_KEYS / sizeof SETTINGS_KEYS[0],
        "a value for each key");
    return WritePrivateProfileKeys(SETTINGS_SECTION, SETTINGS_KEYS, values, 4, SETTINGS_FILE);
}
