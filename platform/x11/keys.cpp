#include "platform/x11/keys.h"

#include <X11/keysym.h>

#include <array>
#include <cctype>

#include "platform/core/desktop_events.h"

namespace platform::x11 {

namespace {

struct KeyMap {
    KeySym sym;
    WPARAM vk;
    int ch;  // the character it types, or -1
};

// clang-format off
constexpr std::array<KeyMap, 15> kKeys{{
    // key            virtual key  character
    {XK_Return,       VK_RETURN,   '\r'},
    {XK_KP_Enter,     VK_RETURN,   '\r'},
    {XK_Escape,       VK_ESCAPE,   0x1B},
    {XK_Tab,          VK_TAB,      '\t'},
    {XK_ISO_Left_Tab, VK_TAB,      '\t'},  // Shift+Tab on most keymaps
    {XK_BackSpace,    VK_BACK,     0x08},
    {XK_Up,           VK_UP,       -1},
    {XK_Down,         VK_DOWN,     -1},
    {XK_Left,         VK_LEFT,     -1},
    {XK_Right,        VK_RIGHT,    -1},
    {XK_KP_Up,        VK_UP,       -1},
    {XK_KP_Down,      VK_DOWN,     -1},
    {XK_KP_Left,      VK_LEFT,     -1},
    {XK_KP_Right,     VK_RIGHT,    -1},
    {XK_space,        ' ',         ' '},
}};
// clang-format on

}  // namespace

void TakeKey(XKeyEvent& e, Input& input) {
    char text[8];
    KeySym sym = NoSymbol;
    int n = XLookupString(&e, text, sizeof text, &sym, nullptr);
    bool press = e.type == KeyPress;
    if (sym == XK_Shift_L || sym == XK_Shift_R) {
        ShiftChanged(press);
        return;
    }
    ShiftChanged((e.state & ShiftMask) != 0);
    if (!press) return;
    for (const KeyMap& k : kKeys) {
        if (k.sym == sym) {
            input.key(k.vk, k.ch);
            return;
        }
    }
    auto ch = static_cast<unsigned char>(text[0]);
    if (n == 1 && ch >= 0x20 && ch != 0x7F)  // Latin-1, as the system font draws it
        input.key(static_cast<WPARAM>(std::toupper(ch)), ch);
}

}  // namespace platform::x11
