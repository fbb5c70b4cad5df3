/*
 * Copies the program's globals out and back as one block, and describes the colony as JSON. The
 * struct and both copy directions are generated from COLONY_GLOBALS, so they cannot drift apart.
 * Reset and restore both end in Put, which writes plain bytes: handles come back as numbers, and
 * no window is created or destroyed.
 */
#include "colony/observe.h"

#include <cstring>
#include <type_traits>

#include "colony/state.h"
#include "roach/roach.h"

namespace {

// A copy of every global of the program.
struct Globals {
#define COLONY_GLOBAL_MEMBER(type, name, bound, start) type name bound start;
    COLONY_GLOBALS(COLONY_GLOBAL_MEMBER)
#undef COLONY_GLOBAL_MEMBER
};
// Take and Put copy with memcpy, which is defined only for such types.
static_assert(std::is_trivially_copyable_v<Globals>);

Globals Take() {
    Globals g;
#define COLONY_TAKE_GLOBAL(type, name, bound, start) std::memcpy(&g.name, &name, sizeof name);
    COLONY_GLOBALS(COLONY_TAKE_GLOBAL)
#undef COLONY_TAKE_GLOBAL
    return g;
}

void Put(const Globals& g) {
#define COLONY_PUT_GLOBAL(type, name, bound, start) std::memcpy(&name, &g.name, sizeof name);
    COLONY_GLOBALS(COLONY_PUT_GLOBAL)
#undef COLONY_PUT_GLOBAL
}

}  // namespace

// Every global back to the value it has when the program starts.
void ResetColonyState() {
    // The list's start values are the member initializers, so this is zero everywhere except
    // minimizeOnStart, which is 1.
    Put(Globals{});
}

std::function<void()> PreserveColonyState() {
    Globals kept = Take();
    // The copy lives inside the returned function, so it can be called long after this one
    // returns.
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
        // A slot without a window or property is still listed, with running and wandering as 0.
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
