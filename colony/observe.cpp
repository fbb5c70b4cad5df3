#include "colony/observe.h"

#include <cstring>

#include "colony/random.h"
#include "colony/state.h"
#include "roach/roach.h"

namespace {

// Every global of the program, in one place, so that it can be copied.
struct Globals {
    HINSTANCE appInstance;
    HWND mainWindow, desktopWindow;
    FARPROC oldDesktopProc, desktopProcInstance;
    std::int16_t screenWidth, screenHeight, iconWidth, iconHeight;
    std::uint16_t roachCount;
    HWND roachWindows[MAX_ROACHES];
    RoachSlot roachSlots[MAX_ROACHES];
    std::uint16_t creatingIndex;
    HICON directionIcons[9];
    HICON splatIcon;
    RECT splatRect;
    std::int16_t splatShown;
    std::uint16_t defaultRoachCount, roachSpeed, wanderInterval;
    std::int16_t minimizeOnStart, noMinSwitch;
    std::uint32_t randomState;
};

Globals Take() {
    Globals g;
    g.appInstance = appInstance;
    g.mainWindow = mainWindow;
    g.desktopWindow = desktopWindow;
    g.oldDesktopProc = oldDesktopProc;
    g.desktopProcInstance = desktopProcInstance;
    g.screenWidth = screenWidth, g.screenHeight = screenHeight;
    g.iconWidth = iconWidth, g.iconHeight = iconHeight;
    g.roachCount = roachCount;
    std::memcpy(g.roachWindows, roachWindows, sizeof roachWindows);
    std::memcpy(g.roachSlots, roachSlots, sizeof roachSlots);
    g.creatingIndex = creatingIndex;
    std::memcpy(g.directionIcons, directionIcons, sizeof directionIcons);
    g.splatIcon = splatIcon;
    g.splatRect = splatRect;
    g.splatShown = splatShown;
    g.defaultRoachCount = defaultRoachCount, g.roachSpeed = roachSpeed;
    g.wanderInterval = wanderInterval;
    g.minimizeOnStart = minimizeOnStart, g.noMinSwitch = noMinSwitch;
    g.randomState = randomState;
    return g;
}

void Put(const Globals& g) {
    appInstance = g.appInstance;
    mainWindow = g.mainWindow;
    desktopWindow = g.desktopWindow;
    oldDesktopProc = g.oldDesktopProc;
    desktopProcInstance = g.desktopProcInstance;
    screenWidth = g.screenWidth, screenHeight = g.screenHeight;
    iconWidth = g.iconWidth, iconHeight = g.iconHeight;
    roachCount = g.roachCount;
    std::memcpy(roachWindows, g.roachWindows, sizeof roachWindows);
    std::memcpy(roachSlots, g.roachSlots, sizeof roachSlots);
    creatingIndex = g.creatingIndex;
    std::memcpy(directionIcons, g.directionIcons, sizeof directionIcons);
    splatIcon = g.splatIcon;
    splatRect = g.splatRect;
    splatShown = g.splatShown;
    defaultRoachCount = g.defaultRoachCount, roachSpeed = g.roachSpeed;
    wanderInterval = g.wanderInterval;
    minimizeOnStart = g.minimizeOnStart, noMinSwitch = g.noMinSwitch;
    randomState = g.randomState;
}

}  // namespace

void ResetColonyState() {
    Globals fresh{};
    fresh.minimizeOnStart = 1;
    Put(fresh);
}

std::function<void()> PreserveColonyState() {
    Globals kept = Take();
    return [kept] { Put(kept); };
}

nlohmann::ordered_json DumpColonyState() {
    using nlohmann::ordered_json;
    ordered_json j;
    j["roachCount"] = roachCount;
    ordered_json slots = ordered_json::array();
    for (std::uint16_t i = 0; i < roachCount && i < MAX_ROACHES; ++i) {
        const RoachSlot& s = roachSlots[i];
        ordered_json slot;
        slot["slot"] = i;
        slot["rect"] = {s.left, s.top, s.right, s.bottom};
        slot["blockCount"] = s.blockCount;
        slot["settled"] = s.settled;
        HLOCAL handle = roachWindows[i] ? GetProp(roachWindows[i], ROACH_PROPERTY) : 0;
        const RoachData* roach =
            handle ? static_cast<const RoachData*>(LocalLock(handle)) : nullptr;
        slot["running"] = roach ? roach->running : 0;
        slot["wandering"] = roach ? roach->wandering : 0;
        if (handle) LocalUnlock(handle);
        slot["hwnd"] = roachWindows[i];
        slots.push_back(slot);
    }
    j["slots"] = slots;
    if (splatShown)
        j["splat"] = {splatRect.left, splatRect.top, splatRect.right, splatRect.bottom};
    else
        j["splat"] = nullptr;
    j["settings"] = {{"defaultRoachCount", defaultRoachCount},
                     {"roachSpeed", roachSpeed},
                     {"wanderInterval", wanderInterval},
                     {"minimizeOnStart", minimizeOnStart}};
    return j;
}
