/*
 * Turns an X key event into the shift state and, for a press, a virtual key with its character.
 */
#include "platform/x11/keys.h"

#include "platform/core/desktop_events.h"
#include "platform/core/keysyms.h"

namespace platform::x11 {

void TakeKey(XKeyEvent& e, Input& input) {
    char text[8];
    KeySym sym = NoSymbol;
    int n = XLookupString(&e, text, sizeof text, &sym, nullptr);
    bool press = e.type == KeyPress;
    // An event's state is the one before it: pressing Shift arrives without ShiftMask, so here the
    // event's type decides.
    if (IsShiftKeysym(static_cast<std::uint32_t>(sym))) {
        ShiftChanged(press);
        return;
    }
    ShiftChanged((e.state & ShiftMask) != 0);
    if (!press) return;
    // XLookupString writes Latin-1, the system font's characters.
    std::uint32_t typed = n == 1 ? static_cast<unsigned char>(text[0]) : 0;
    if (auto k = KeyFromKeysym(static_cast<std::uint32_t>(sym), typed)) input.key(k->vk, k->ch);
}

}  // namespace platform::x11
