/*
 * Turns the compositor's pointer and keyboard events into calls on Input and the keyboard sink.
 * Seat::capabilities gets or drops the two devices and hangs the Listeners callbacks on them, with
 * the Seat as their data. Pointer events go through toScreen, which maps a point on a surface to a
 * window and a screen point; motion is only stored, and flushMotion hands it on. Button and key
 * events flush it first, so that Input sees the move before what followed it.
 */
#include "platform/wayland/seat.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

#include <wayland-client.h>

#include "platform/core/desktop_events.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/surface_map.h"

namespace platform::wayland {

namespace {

// Other buttons, such as the side ones, give nothing, and button() drops them.
std::optional<Button> ButtonOf(std::uint32_t code) {
    switch (code) {
        case BTN_LEFT:
            return Button::Left;
        case BTN_MIDDLE:
            return Button::Middle;
        case BTN_RIGHT:
            return Button::Right;
    }
    return std::nullopt;
}

}  // namespace

struct Seat::Listeners {
    static Seat& of(void* data) { return *static_cast<Seat*>(data); }

    static void enter(void* data, wl_pointer*, std::uint32_t, wl_surface* s, wl_fixed_t x,
                      wl_fixed_t y) {
        Seat& seat = of(data);
        // Set before motion() runs, which looks the surface up through over_; the enter event
        // carries the first position itself.
        seat.over_ = s;
        motion(data, nullptr, 0, x, y);
    }
    static void leave(void* data, wl_pointer*, std::uint32_t, wl_surface* s) {
        Seat& seat = of(data);
        if (seat.over_ == s) seat.over_ = nullptr;
    }
    static void motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        Seat& seat = of(data);
        // Kept even when the move is dropped below: button events carry no position, so button()
        // uses this one.
        seat.lastX_ = wl_fixed_to_double(x);
        seat.lastY_ = wl_fixed_to_double(y);
        int sx, sy;
        HWND under;
        // The sprites take presses only: a roach is not a window the pointer
        // moves over, as on X11 where their windows ask for no motion.
        if (!seat.toScreen(seat.over_, seat.lastX_, seat.lastY_, sx, sy, under) ||
            under == GetDesktopWindow())
            return;
        // Replaces a move not yet handed on: three moves before a flush give one mouseMove, to the
        // last point.
        seat.motion_ = Motion{sx, sy, under};
        seat.activity_ = true;
    }
    static void button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                       std::uint32_t code, std::uint32_t state) {
        Seat& seat = of(data);
        int x, y;
        HWND under;
        if (!seat.toScreen(seat.over_, seat.lastX_, seat.lastY_, x, y, under)) return;
        std::optional<Button> b = ButtonOf(code);
        if (!b) return;
        seat.activity_ = true;
        seat.flushMotion();
        bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
        if (down) {
            // Told before buttonDown, so that whatever the press sets off there can already use
            // the serial.
            if (seat.pressed_) seat.pressed_(serial);
            seat.input_.buttonDown(*b, x, y, under);
            if (HWND dragged = seat.input_.dragging()) {
                // The core would drag the window with the pointer, but the
                // compositor keeps our toplevels where it put them, and once
                // it moves one it keeps the pointer, release included, to
                // itself.  The core's drag ends here as a release ends it,
                // and the move is handed to the compositor.
                seat.input_.buttonUp(*b, x, y, under);
                if (seat.captionPress_) seat.captionPress_(dragged, serial);
            }
            return;
        }
        // A release on a sprite is all there is of it; elsewhere the pointer
        // gets there first.
        if (under != GetDesktopWindow()) seat.input_.mouseMove(x, y, under);
        seat.input_.buttonUp(*b, x, y, under);
    }
    // Wheel events are ignored, but libwayland aborts when an event arrives whose entry is null,
    // so these need empty functions.
    static void axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void frame(void*, wl_pointer*) {}
    static void axisSource(void*, wl_pointer*, std::uint32_t) {}
    static void axisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void axisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static void axisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

    static void keymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                       std::uint32_t size) {
        Seat& seat = of(data);
        // The fd is ours once received; with no sink to take it, each new keymap would leave one
        // open.
        if (seat.keys_)
            seat.keys_->keymap(format, fd, size);
        else
            close(fd);
    }
    static void keyEnter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* s,
                         wl_array*) {
        if (KeyboardSink* k = of(data).keys_) k->enter(s, serial);
    }
    static void keyLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* s) {
        if (KeyboardSink* k = of(data).keys_) k->leave(s);
    }
    static void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state) {
        Seat& seat = of(data);
        if (!seat.keys_) return;
        seat.activity_ = true;
        seat.flushMotion();
        seat.keys_->key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED, seat.input_);
    }
    static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
        if (KeyboardSink* k = of(data).keys_) k->modifiers(depressed, latched, locked, group);
    }
    static void repeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        if (KeyboardSink* k = of(data).keys_) k->repeatInfo(rate, delay);
    }

    // The entries are matched by position, so they must keep the protocol's event order.
    // libwayland keeps the pointer and does not copy the table, which must therefore outlive the
    // device.
    static constexpr wl_pointer_listener kPointer = {
        &enter, &leave, &motion, &button, &axis, &frame, &axisSource, &axisStop, &axisDiscrete, &axisValue120};
    static constexpr wl_keyboard_listener kKeyboard = {&keymap, &keyEnter,  &keyLeave,
                                                       &key,    &modifiers, &repeatInfo};
};

Seat::Seat(Connection& conn, const SurfaceMap& map, std::function<void(std::uint32_t)> pressed)
    : conn_(conn), seat_(conn.globals().seat), map_(map), pressed_(std::move(pressed)) {
    if (!seat_) return;
    // The capabilities already known are taken up now; the callback is for later changes. Should
    // it report the same ones again, capabilities() does nothing.
    capabilities(conn_.seatCapabilities());
    conn_.onSeatCapabilities([this](std::uint32_t caps) { capabilities(caps); });
}

Seat::~Seat() {
    // The callback holds this, so it goes first; capabilities(0) then gives up both devices.
    conn_.onSeatCapabilities(nullptr);
    capabilities(0);
}

// A seat's pointer or keyboard comes and goes with its devices (under a
// headless compositor, with the first virtual device a client makes).
void Seat::capabilities(std::uint32_t caps) {
    // Acts only on the difference from what is held: with both devices held, caps of keyboard
    // alone drop the pointer and leave the keyboard as it is.
    bool pointer = caps & WL_SEAT_CAPABILITY_POINTER;
    bool keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &Listeners::kPointer, this);
    } else if (!pointer && pointer_) {
        // The release request tells the compositor too; an older pointer lacks it, and only our
        // proxy is destroyed.
        if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION)
            wl_pointer_release(pointer_);
        else
            wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
        // A pointer given up sends no leave, so the surface is forgotten here.
        over_ = nullptr;
    }
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &Listeners::kKeyboard, this);
    } else if (!keyboard && keyboard_) {
        if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
            wl_keyboard_release(keyboard_);
        else
            wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
    }
}

// Surface-local logical pixels to the program's screen: the place's scale
// is logical pixels per program pixel.
bool Seat::toScreen(wl_surface* s, double sx, double sy, int& x, int& y, HWND& under) const {
    const SurfacePlace* p = s ? map_.find(s) : nullptr;
    if (!p) return false;
    int scale = p->scale > 0 ? p->scale : 1;
    // The fraction is cut first, then the whole pixels are divided: at scale 2 and originX 100, sx
    // 7.9 becomes 7, then 3, so x is 103.
    x = p->originX + static_cast<int>(sx) / scale;
    y = p->originY + static_cast<int>(sy) / scale;
    under = p->window;
    return true;
}

void Seat::flushMotion() {
    if (!motion_) return;
    Motion m = *motion_;
    // Emptied before the call, so that a flush from inside mouseMove would not hand on the same
    // move again.
    motion_.reset();
    input_.mouseMove(m.x, m.y, m.under);
}

bool Seat::takeActivity() {
    bool a = activity_;
    activity_ = false;
    return a;
}

}  // namespace platform::wayland
