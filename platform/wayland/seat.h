// The pointer and the keyboard of the compositor's seat, as the layer's input.
//
// Wayland names the surface an event happens on and gives the point in that
// surface's own logical pixels; SurfaceMap says which window of ours the
// surface shows and where its corner lies on the program's screen.  A press
// on the sprite layer is a press on the desktop window, exactly as on X11:
// the compositor only sends us presses on the sprites' input region, so a
// press that arrives there is on a roach.  Motion is gathered and handed on
// once per batch of events, before any other input.
//
// The keys go to a KeyboardSink (the keymap's owner turns them into virtual
// keys and characters); the seat only follows the keyboard's presence.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/input.h"
#include "platform/win16.h"

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;

namespace platform::wayland {

class Connection;
class SurfaceMap;

// What the compositor's keyboard says, as it says it.  The fd of a keymap
// belongs to the sink, which must close it.
class KeyboardSink {
public:
    virtual ~KeyboardSink() = default;
    virtual void keymap(std::uint32_t format, int fd, std::uint32_t size) = 0;
    virtual void enter(wl_surface*, std::uint32_t /*serial*/) {}
    virtual void leave(wl_surface*) {}
    // state: pressed or released (wl_keyboard's key_state); key: the
    // evdev code.
    virtual void key(std::uint32_t key, bool pressed, Input& input) = 0;
    virtual void modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                           std::uint32_t group) = 0;
    virtual void repeatInfo(std::int32_t /*rate*/, std::int32_t /*delay*/) {}
};

class Seat {
public:
    // pressed: told the serial of each press on a surface of ours (a popup's
    // grab needs it).
    Seat(Connection& conn, const SurfaceMap& map, std::function<void(std::uint32_t)> pressed);
    ~Seat();
    Seat(const Seat&) = delete;
    Seat& operator=(const Seat&) = delete;

    void setKeyboardSink(KeyboardSink* sink) { keys_ = sink; }
    // Told of a left press on the caption of a window of ours, with the
    // press's serial: a Wayland client cannot place its own windows, so the
    // move is the compositor's to make.
    void onCaptionPress(std::function<void(HWND, std::uint32_t)> f) {
        captionPress_ = std::move(f);
    }

    // Hands on the pointer's last position, if it moved since.
    void flushMotion();
    // Whether an event reached the layer since the last call.
    bool takeActivity();

    // The layer's input, for the keyboard's sink.
    Input& input() { return input_; }

private:
    struct Listeners;
    struct Motion {
        int x, y;
        HWND under;
    };

    void capabilities(std::uint32_t caps);
    bool toScreen(wl_surface* s, double sx, double sy, int& x, int& y, HWND& under) const;

    Connection& conn_;
    wl_seat* seat_;
    const SurfaceMap& map_;
    std::function<void(std::uint32_t)> pressed_;
    std::function<void(HWND, std::uint32_t)> captionPress_;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    KeyboardSink* keys_ = nullptr;
    Input input_;
    wl_surface* over_ = nullptr;  // the surface of ours under the pointer
    double lastX_ = 0, lastY_ = 0;  // the pointer there, in its logical pixels
    std::optional<Motion> motion_;
    bool activity_ = false;
};

}  // namespace platform::wayland
