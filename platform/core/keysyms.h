// Keysyms as the layer's keys: the one table both real desktops use.
//
// The X server and xkbcommon name keys by the same keysyms (xkbcommon's are
// X's numbers), after the keymap has applied Shift and NumLock: with NumLock
// on, keypad 7 is KP_7 and types '7'; off, or with Shift, it is KP_Home.
// The old system's keyboard driver turned such a key into a virtual key for
// WM_KEYDOWN and, when it types one, a character for WM_CHAR; this is that
// turn, so that a key does the same in a dialog on X11 and on Wayland.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win16.h"

namespace platform {

// Virtual keys past the few the program itself names (win16.h); the edit
// control knows the first three by these numbers too.
constexpr WPARAM VK_END = 0x23, VK_HOME = 0x24, VK_DELETE = 0x2E;
constexpr WPARAM VK_CLEAR = 0x0C, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_INSERT = 0x2D;
constexpr WPARAM VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
                 VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F;

struct KeyStroke {
    WPARAM vk;
    int ch;  // the character it types, or -1
};

// The virtual key and character of a keysym.  `typed` is the character the
// keymap says the key types (Latin-1 or Unicode; 0 when none): it decides
// for the keys the table does not name.  Nothing for keys the layer has no
// use for (modifiers, function keys, characters the system font cannot draw).
std::optional<KeyStroke> KeyFromKeysym(std::uint32_t keysym, std::uint32_t typed);

// Whether the keysym is a Shift key, whose press and release the dialog
// manager follows for Shift+Tab.
bool IsShiftKeysym(std::uint32_t keysym);

}  // namespace platform
