#include "platform/core/keysyms.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>

namespace platform {

namespace {

struct KeysymKey {
    std::uint32_t sym;
    WPARAM vk;
    int ch;
};

// The keypad keeps its own virtual keys, as the old keyboard driver gave
// them, with NumLock on (digits, which type) and off (moves, which do not).
// clang-format off
constexpr std::array<KeysymKey, 46> kKeys{{
    // keysym                 virtual key       character
    {XKB_KEY_Return,          VK_RETURN,        '\r'},
    {XKB_KEY_Escape,          VK_ESCAPE,        0x1B},
    {XKB_KEY_Tab,             VK_TAB,           '\t'},
    {XKB_KEY_ISO_Left_Tab,    VK_TAB,           '\t'},  // Shift+Tab on most keymaps
    {XKB_KEY_BackSpace,       VK_BACK,          0x08},
    {XKB_KEY_Delete,          VK_DELETE,        -1},
    {XKB_KEY_Insert,          VK_INSERT,        -1},
    {XKB_KEY_Home,            VK_HOME,          -1},
    {XKB_KEY_End,             VK_END,           -1},
    {XKB_KEY_Prior,           VK_PRIOR,         -1},
    {XKB_KEY_Next,            VK_NEXT,          -1},
    {XKB_KEY_Up,              VK_UP,            -1},
    {XKB_KEY_Down,            VK_DOWN,          -1},
    {XKB_KEY_Left,            VK_LEFT,          -1},
    {XKB_KEY_Right,           VK_RIGHT,         -1},
    {XKB_KEY_space,           ' ',              ' '},
    // the keypad, NumLock off (or Shift held with it on)
    {XKB_KEY_KP_Enter,        VK_RETURN,        '\r'},
    {XKB_KEY_KP_Home,         VK_HOME,          -1},
    {XKB_KEY_KP_End,          VK_END,           -1},
    {XKB_KEY_KP_Prior,        VK_PRIOR,         -1},
    {XKB_KEY_KP_Next,         VK_NEXT,          -1},
    {XKB_KEY_KP_Up,           VK_UP,            -1},
    {XKB_KEY_KP_Down,         VK_DOWN,          -1},
    {XKB_KEY_KP_Left,         VK_LEFT,          -1},
    {XKB_KEY_KP_Right,        VK_RIGHT,         -1},
    {XKB_KEY_KP_Begin,        VK_CLEAR,         -1},
    {XKB_KEY_KP_Insert,       VK_INSERT,        -1},
    {XKB_KEY_KP_Delete,       VK_DELETE,        -1},
    // the keypad, NumLock on
    {XKB_KEY_KP_0,            VK_NUMPAD0 + 0,   '0'},
    {XKB_KEY_KP_1,            VK_NUMPAD0 + 1,   '1'},
    {XKB_KEY_KP_2,            VK_NUMPAD0 + 2,   '2'},
    {XKB_KEY_KP_3,            VK_NUMPAD0 + 3,   '3'},
    {XKB_KEY_KP_4,            VK_NUMPAD0 + 4,   '4'},
    {XKB_KEY_KP_5,            VK_NUMPAD0 + 5,   '5'},
    {XKB_KEY_KP_6,            VK_NUMPAD0 + 6,   '6'},
    {XKB_KEY_KP_7,            VK_NUMPAD0 + 7,   '7'},
    {XKB_KEY_KP_8,            VK_NUMPAD0 + 8,   '8'},
    {XKB_KEY_KP_9,            VK_NUMPAD0 + 9,   '9'},
    {XKB_KEY_KP_Decimal,      VK_DECIMAL,       '.'},
    {XKB_KEY_KP_Separator,    VK_DECIMAL,       ','},  // the decimal key of keymaps that write a comma
    // the keypad, either way
    {XKB_KEY_KP_Add,          VK_ADD,           '+'},
    {XKB_KEY_KP_Subtract,     VK_SUBTRACT,      '-'},
    {XKB_KEY_KP_Multiply,     VK_MULTIPLY,      '*'},
    {XKB_KEY_KP_Divide,       VK_DIVIDE,        '/'},
    {XKB_KEY_KP_Space,        ' ',              ' '},
    {XKB_KEY_KP_Tab,          VK_TAB,           '\t'},
}};
// clang-format on

}  // namespace

std::optional<KeyStroke> KeyFromKeysym(std::uint32_t keysym, std::uint32_t typed) {
    for (const KeysymKey& k : kKeys)
        if (k.sym == keysym) return KeyStroke{k.vk, k.ch};
    // Other characters as the system font draws them: Latin-1, with the
    // letter's capital as its virtual key, as the old driver named letter keys.
    if (typed < 0x20 || typed == 0x7F || typed > 0xFF) return std::nullopt;
    WPARAM vk = typed >= 'a' && typed <= 'z' ? typed - 'a' + 'A' : typed;
    return KeyStroke{vk, static_cast<int>(typed)};
}

bool IsShiftKeysym(std::uint32_t keysym) {
    return keysym == XKB_KEY_Shift_L || keysym == XKB_KEY_Shift_R;
}

}  // namespace platform
