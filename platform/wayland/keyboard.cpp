#include "platform/wayland/keyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-protocol.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <string>

#include "platform/core/desktop_events.h"
#include "platform/core/keysyms.h"
#include "platform/core/ticks.h"

namespace platform::wayland {

namespace {

// The compositor's key codes are the kernel's; XKB's are 8 higher, a rule
// kept from X, whose codes 0 to 7 were never keys.
constexpr std::uint32_t kEvdevToXkb = 8;

}  // namespace

Keyboard::Keyboard(Input& input) : input_(input), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

Keyboard::~Keyboard() {
    replaceKeymap(nullptr);
    if (context_) xkb_context_unref(context_);
}

void Keyboard::replaceKeymap(xkb_keymap* keymap) {
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = keymap ? xkb_state_new(keymap) : nullptr;
}

bool Keyboard::keymap(std::uint32_t format, int fd, std::uint32_t size) {
    bool ok = false;
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        // Since version 7 of wl_seat the compositor may hand the same file
        // to every client: it must be mapped private, never shared.
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            // The text ends with a NUL within `size`.
            ok = keymapText(std::string_view(static_cast<const char*>(text), size - 1));
            munmap(text, size);
        }
    }
    close(fd);
    if (!ok) replaceKeymap(nullptr);
    return ok;
}

bool Keyboard::keymapText(std::string_view text) {
    if (!context_) return false;
    std::string copy(text.substr(0, text.find('\0')));
    xkb_keymap* keymap = xkb_keymap_new_from_string(
        context_, copy.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return false;
    replaceKeymap(keymap);
    return true;
}

void Keyboard::modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                         std::uint32_t group) {
    if (!state_) return;
    xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
    ShiftChanged(
        xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0);
}

void Keyboard::key(std::uint32_t code, bool pressed, std::uint32_t now) {
    if (!state_) return;
    xkb_keycode_t xkbCode = code + kEvdevToXkb;
    xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, xkbCode);
    // The compositor sends the modifiers' state after the key that changed
    // it; Shift follows its own key at once, as on X11, for a Tab right after.
    if (IsShiftKeysym(sym)) {
        ShiftChanged(pressed);
        return;
    }
    if (!pressed) {
        if (held_ == code) held_.reset();
        return;
    }
    send(code);
    held_.reset();
    if (rate_ > 0 && xkb_keymap_key_repeats(keymap_, xkbCode)) {
        held_ = code;
        due_ = now + static_cast<std::uint32_t>(delay_);
    }
}

void Keyboard::send(std::uint32_t code) {
    xkb_keycode_t xkbCode = code + kEvdevToXkb;
    xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, xkbCode);
    std::uint32_t typed = xkb_state_key_get_utf32(state_, xkbCode);
    if (auto k = KeyFromKeysym(sym, typed)) input_.key(k->vk, k->ch);
}

void Keyboard::repeatInfo(std::int32_t rate, std::int32_t delay) {
    rate_ = std::max(0, rate);
    delay_ = std::max(0, delay);
    if (rate_ == 0) held_.reset();
}

std::optional<std::uint32_t> Keyboard::repeatDue() const {
    if (!held_) return std::nullopt;
    return due_;
}

void Keyboard::repeat(std::uint32_t now) {
    if (!held_ || !state_ || rate_ <= 0) return;
    std::uint32_t interval = static_cast<std::uint32_t>(std::max(1, 1000 / rate_));
    // A desktop that woke late sends the repeats it owes, up to a few: a
    // stalled program must not type a burst of characters once it runs again.
    for (int n = 0; n < 4 && held_ && TickReached(now, due_); ++n) {
        send(*held_);
        due_ += interval;
    }
    if (TickReached(now, due_)) due_ = now + interval;
}

void Keyboard::leave() {
    held_.reset();
    ShiftChanged(false);
}

}  // namespace platform::wayland
