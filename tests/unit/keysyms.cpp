// Keys as both real desktops hand them to the layer: a keysym (after the
// keymap applied Shift and NumLock) and the character it types become the
// virtual key and character a dialog's edit control and buttons act on.
#include "platform/core/keysyms.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

using platform::VK_DELETE;
using platform::VK_END;
using platform::VK_HOME;

using platform::KeyFromKeysym;

struct Case {
    const char* what;
    std::uint32_t sym;
    std::uint32_t typed;  // what the keymap says the key types
    WPARAM vk;
    int ch;
};

// clang-format off
const Case kCases[] = {
    // what                          keysym                   typed  virtual key  char
    {"Home",                         XKB_KEY_Home,            0,     VK_HOME,     -1},
    {"End",                          XKB_KEY_End,             0,     VK_END,      -1},
    {"Delete types no DEL",          XKB_KEY_Delete,          0x7F,  VK_DELETE,   -1},
    {"Backspace",                    XKB_KEY_BackSpace,       0x08,  VK_BACK,     0x08},
    {"Left",                         XKB_KEY_Left,            0,     VK_LEFT,     -1},
    {"Shift+Tab",                    XKB_KEY_ISO_Left_Tab,    '\t',  VK_TAB,      '\t'},
    {"keypad 7, NumLock off",        XKB_KEY_KP_Home,         0,     VK_HOME,     -1},
    {"keypad 1, NumLock off",        XKB_KEY_KP_End,          0,     VK_END,      -1},
    {"keypad 4, NumLock off",        XKB_KEY_KP_Left,         0,     VK_LEFT,     -1},
    {"keypad 6, NumLock off",        XKB_KEY_KP_Right,        0,     VK_RIGHT,    -1},
    {"keypad point, NumLock off",    XKB_KEY_KP_Delete,       0x7F,  VK_DELETE,   -1},
    {"keypad 7, NumLock on",         XKB_KEY_KP_7,            '7',   0x67,        '7'},
    {"keypad 0, NumLock on",         XKB_KEY_KP_0,            '0',   0x60,        '0'},
    {"keypad point, NumLock on",     XKB_KEY_KP_Decimal,      '.',   0x6E,        '.'},
    {"keypad Enter",                 XKB_KEY_KP_Enter,        '\r',  VK_RETURN,   '\r'},
    {"keypad minus",                 XKB_KEY_KP_Subtract,     '-',   0x6D,        '-'},
    {"a letter: its capital",        XKB_KEY_a,               'a',   'A',         'a'},
    {"Shift+letter",                 XKB_KEY_A,               'A',   'A',         'A'},
    {"a digit",                      XKB_KEY_1,               '1',   '1',         '1'},
    {"Latin-1 stays itself",         XKB_KEY_eacute,          0xE9,  0xE9,        0xE9},
};
// clang-format on

TEST(Keysyms, KeysBecomeVirtualKeysAndCharacters) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto k = KeyFromKeysym(c.sym, c.typed);
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->vk, c.vk);
        EXPECT_EQ(k->ch, c.ch);
    }
}

TEST(Keysyms, KeysTheLayerCannotUseAreDropped) {
    EXPECT_FALSE(KeyFromKeysym(XKB_KEY_Shift_L, 0)) << "a modifier alone";
    EXPECT_FALSE(KeyFromKeysym(XKB_KEY_F1, 0)) << "a function key";
    EXPECT_FALSE(KeyFromKeysym(XKB_KEY_Greek_alpha, 0x3B1)) << "beyond the system font";
    EXPECT_FALSE(KeyFromKeysym(XKB_KEY_c, 0x03)) << "Ctrl+C's control character";
}

}  // namespace
