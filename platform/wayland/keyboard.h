// Keys from the compositor as the layer's keyboard input.
//
// A Wayland client gets raw key codes and the keymap to read them with: the
// compositor sends the keymap as a file when the seat's keyboard appears and
// the modifier state (Shift, NumLock) after each change.  xkbcommon turns a
// code into a keysym and the character it types, and the one keysym table
// the X11 desktop uses too (platform/core/keysyms.h) into the layer's
// virtual key, so a key does in a dialog here what it does on X11.
//
// The seat owns the wl_keyboard and hands its events here.  Keys reach the
// window of ours that the core has focused or active; the compositor sends
// them only while a surface of ours has the keyboard.
//
// A Wayland compositor sends a held key once: repeating it is the client's
// job, at the rate and after the delay the compositor names.  The desktop
// asks repeatDue() when to wake and calls repeat() then, on its own clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/input.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::wayland {

class Keyboard {
public:
    explicit Keyboard(Input& input);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // wl_keyboard.keymap: the file is read and closed here.  Returns false
    // (keys are then dropped) when it is no XKB keymap or cannot be read.
    bool keymap(std::uint32_t format, int fd, std::uint32_t size);
    // A keymap in XKB's text form; the seat's keymap comes this way too.
    bool keymapText(std::string_view text);

    // wl_keyboard.modifiers.
    void modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                   std::uint32_t group);
    // wl_keyboard.key: `code` is the evdev code the compositor sends; now
    // is the desktop's clock, from which a held key starts repeating.
    void key(std::uint32_t code, bool pressed, std::uint32_t now = 0);
    // wl_keyboard.repeat_info: keys a second (0: no repeat) and the delay
    // before the first repeat, in milliseconds.
    void repeatInfo(std::int32_t rate, std::int32_t delay);
    // When the held key repeats next; nullopt when none repeats.
    std::optional<std::uint32_t> repeatDue() const;
    // Sends the held key again for every repeat due by now.
    void repeat(std::uint32_t now);
    // wl_keyboard.leave: the keys held down are no longer ours to know.
    void leave();

private:
    void replaceKeymap(xkb_keymap* keymap);
    void send(std::uint32_t code);

    Input& input_;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    std::int32_t rate_ = 25, delay_ = 600;  // until the compositor says
    std::optional<std::uint32_t> held_;     // the code of the key that repeats
    std::uint32_t due_ = 0;
};

}  // namespace platform::wayland
