// Keys on Wayland: the compositor's key codes, read with the seat's keymap
// and its modifier state (Shift, NumLock), reach the focused window of ours
// as the virtual keys and characters the X11 desktop gives for the same keys.
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/core/desktop_events.h"
#include "platform/core/internal.h"
#include "platform/core/keysyms.h"
#include "platform/wayland/keyboard.h"
#include "tests/unit/layer_fixture.h"

namespace {

using platform::VK_DELETE;
using platform::VK_END;
using platform::VK_HOME;

// A US keymap in the text form a compositor sends, and its modifier masks.
struct UsKeymap {
    // Stays empty when no keymap could be compiled, so a test must check it, or the result of
    // keymapText, before it relies on the masks.
    std::string text;
    std::uint32_t shift = 0, numLock = 0;

    UsKeymap() {
        xkb_context* ctx = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        // Rules, model and layout are named outright, so the characters expected below do not
        // depend on the layout set up on the machine that runs the tests.
        xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        xkb_keymap* km = xkb_keymap_new_from_names(ctx, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (km) {
            // The string is allocated for the caller: it is copied into text first and then freed
            // here.
            char* s = xkb_keymap_get_as_string(km, XKB_KEYMAP_FORMAT_TEXT_V1);
            text = s;
            free(s);
            // A modifier's index is its bit number in the masks a compositor sends: index 0 gives
            // mask 1, index 4 gives 16.
            shift = 1u << xkb_keymap_mod_get_index(km, XKB_MOD_NAME_SHIFT);
            numLock = 1u << xkb_keymap_mod_get_index(km, XKB_MOD_NAME_NUM);
            xkb_keymap_unref(km);
        }
        xkb_context_unref(ctx);
    }
};

class WaylandKeyboard : public LayerTest {
protected:
    WaylandKeyboard() : keyboard(input) {
        RegisterTestClass();
        target = Popup(10, 10, 50, 50);
        SetFocus(target);
    }

    // What the window got for one key: its WM_KEYDOWN's key and WM_CHAR's
    // character (-1 when none).
    std::pair<int, int> Press(std::uint32_t code) {
        // Messages from earlier keys, or from taking the focus, must not count for this one.
        log().clear();
        keyboard.key(code, true);
        keyboard.key(code, false);
        RunFor(0);
        std::pair<int, int> got{-1, -1};
        for (const Delivery& d : log()) {
            // A later message of the same kind overwrites an earlier one, so the pair tells what
            // came last, not how often; the repeat test counts for itself.
            if (d.hwnd != target) continue;
            if (d.message == WM_KEYDOWN) got.first = static_cast<int>(d.wParam);
            if (d.message == WM_CHAR) got.second = static_cast<int>(d.wParam);
        }
        return got;
    }

    // Declared before keyboard, which is constructed with it: members are built in this order and
    // destroyed in reverse.
    platform::Input input;
    platform::wayland::Keyboard keyboard;
    HWND target = 0;
};

TEST_F(WaylandKeyboard, CodesBecomeKeysWithShiftAndNumLock) {
    UsKeymap us;
    ASSERT_FALSE(us.text.empty()) << "no US keymap in this system's XKB data";
    ASSERT_TRUE(keyboard.keymapText(us.text));
    struct Case {
        const char* what;
        std::uint32_t mods;
        std::uint32_t code;
        int vk, ch;
    };
    const std::uint32_t kNone = 0;
    // clang-format off
    const Case cases[] = {
        // what                            modifiers             code         virtual key  char
        {"a",                              kNone,                KEY_A,       'A',         'a'},
        {"Shift+a",                        us.shift,             KEY_A,       'A',         'A'},
        {"Home",                           kNone,                KEY_HOME,    VK_HOME,     -1},
        {"Shift+End",                      us.shift,             KEY_END,     VK_END,      -1},
        {"Delete",                         kNone,                KEY_DELETE,  VK_DELETE,   -1},
        {"keypad 7, NumLock off",          kNone,                KEY_KP7,     VK_HOME,     -1},
        {"keypad 7, NumLock on",           us.numLock,           KEY_KP7,     0x67,        '7'},
        {"keypad 7, NumLock on, Shift",    us.numLock | us.shift, KEY_KP7,    VK_HOME,     -1},
        {"keypad point, NumLock off",      kNone,                KEY_KPDOT,   VK_DELETE,   -1},
        {"keypad point, NumLock on",       us.numLock,           KEY_KPDOT,   0x6E,        '.'},
        {"keypad Enter",                   kNone,                KEY_KPENTER, VK_RETURN,   '\r'},
        {"Shift+Tab",                      us.shift,             KEY_TAB,     VK_TAB,      '\t'},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // NumLock goes in as a locked modifier and Shift as a held one, as a compositor reports
        // them. With both set, depressed is the Shift bit alone and locked the NumLock bit alone;
        // Shift then undoes NumLock, and keypad 7 is Home again.
        std::uint32_t locked = c.mods & us.numLock, depressed = c.mods & ~us.numLock;
        // Each call replaces the whole state, so a case does not inherit the one before: keypad
        // point gives Delete right after keypad Enter, although NumLock was on three rows earlier.
        keyboard.modifiers(depressed, 0, locked, 0);
        EXPECT_EQ(Press(c.code), std::make_pair(c.vk, c.ch));
    }
}

TEST_F(WaylandKeyboard, ShiftIsFollowedForTabAndForgottenOnLeave) {
    UsKeymap us;
    ASSERT_TRUE(keyboard.keymapText(us.text));
    keyboard.key(KEY_LEFTSHIFT, true);
    EXPECT_TRUE(platform::ctx().shiftDown) << "Shift's own key, before its modifiers arrive";
    keyboard.modifiers(us.shift, 0, 0, 0);
    // No release of Shift comes before this, so leaving has to clear the state by itself.
    keyboard.leave();
    EXPECT_FALSE(platform::ctx().shiftDown) << "another client has the keys now";
}

TEST_F(WaylandKeyboard, AHeldKeyRepeatsAtTheCompositorsRateUntilReleasedOrLeft) {
    UsKeymap us;
    ASSERT_TRUE(keyboard.keymapText(us.text));
    keyboard.repeatInfo(20, 300);  // every 50 ms after 300 ms
    // Counts the characters since the last call and empties the log, so each expectation below
    // covers only the steps just before it.
    auto chars = [&] {
        RunFor(0);
        int n = 0;
        for (const Delivery& d : log()) n += d.hwnd == target && d.message == WM_CHAR;
        log().clear();
        return n;
    };
    // 256 ms before the 32-bit clock wraps: t0 + 300 comes out as 44. A plain comparison would
    // take t0 itself for later than that, so times have to be compared by their difference.
    const std::uint32_t t0 = 0xFFFFFF00u;  // across the clock's wrap
    keyboard.key(KEY_BACKSPACE, true, t0);
    EXPECT_EQ(chars(), 1);
    EXPECT_EQ(keyboard.repeatDue(), t0 + 300);
    keyboard.repeat(t0 + 299);
    EXPECT_EQ(chars(), 0) << "before the delay";
    keyboard.repeat(t0 + 300);
    keyboard.repeat(t0 + 350);
    EXPECT_EQ(chars(), 2);
    // The next repeat was due at t0 + 400, so by now 93 have been missed at 50 ms each; four are
    // delivered.
    keyboard.repeat(t0 + 5000);
    EXPECT_EQ(chars(), 4) << "a late wake-up owes a few repeats, not a burst";
    keyboard.key(KEY_BACKSPACE, false, t0 + 5001);
    EXPECT_EQ(keyboard.repeatDue(), std::nullopt);
    keyboard.key(KEY_LEFTSHIFT, true, t0);
    EXPECT_EQ(keyboard.repeatDue(), std::nullopt) << "a modifier does not repeat";
    // Held down with no release, so that only leave() can end the repeat.
    keyboard.key(KEY_A, true, t0);
    keyboard.leave();
    EXPECT_EQ(keyboard.repeatDue(), std::nullopt) << "the keyboard went to another client";
}

TEST_F(WaylandKeyboard, WithoutAKeymapKeysAreDropped) {
    // A refused text leaves no keymap to read codes with, so the press below yields neither a key
    // nor a character.
    EXPECT_FALSE(keyboard.keymapText("not a keymap"));
    EXPECT_EQ(Press(KEY_A), std::make_pair(-1, -1));
}

}  // namespace
