// The connection to the Wayland compositor and the globals it offers.
//
// Everything on Wayland starts from the registry: the compositor announces
// its interfaces (shared memory, the seat, the outputs, the shells) and the
// client binds those it needs.  Connection binds them once, at the start,
// and keeps the outputs current as they come and go.  The other parts of the
// Wayland desktop take the objects they need from here; none binds its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"

struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;

namespace platform::wayland {

struct ConnectionData;

struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0;   // the registry's name for it
    gfx::Rect rect;           // in the compositor's layout, logical pixels
    int scale = 1;            // the output's buffer scale
    std::string connector;    // "HEADLESS-1", "DP-2"
};

struct Globals {
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    bool toplevelsOffered = false;  // zwlr_foreign_toplevel_manager_v1, bound by ForeignToplevels
    std::vector<Output> outputs;
};

class Connection {
public:
    // Connects to $WAYLAND_DISPLAY and binds the globals, with the round
    // trips that takes.  Throws std::runtime_error when there is no
    // compositor to connect to.
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const Globals& globals() const { return globals_; }
    wl_display* display() const { return globals_.display; }

    // Called after an output came, went or changed its size or scale.
    void onOutputsChanged(std::function<void()> f) { outputsChanged_ = std::move(f); }

    // The seat's capabilities (wl_seat's pointer, keyboard bits), as last
    // told, and a call for each change from now on.  The compositor tells
    // them once when the seat is bound, inside the constructor's round
    // trips, before anyone else could listen.
    std::uint32_t seatCapabilities() const;
    void onSeatCapabilities(std::function<void(std::uint32_t)> f);

private:
    Globals globals_;
    wl_registry* registry_ = nullptr;
    std::unique_ptr<ConnectionData> data_;  // what the registry's and outputs' listeners see
    std::function<void()> outputsChanged_;
};

}  // namespace platform::wayland
