/*
 * Binds the compositor's globals as the registry announces them and keeps the list of outputs
 * current. The constructor hands ConnectionData to the registry listener, which binds each known
 * interface and attaches further listeners. What an output says gathers in its PendingOutput until
 * OnDone copies it into Globals::outputs and, if the layout changed, calls the owner back. The
 * listeners run while the display's default queue is dispatched, first in the constructor's two
 * round trips.
 */
#include "platform/wayland/connection.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <wayland-client.h>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {

namespace {

// What an output tells before its `done`: the mode and position arrive in
// separate events, and only `done` says they belong together.
struct PendingOutput {
    Globals* globals;
    // Points at the Connection's own member rather than a copy, so a callback set after the
    // constructor is still found; until then it is empty.
    std::function<void()>* changed;
    std::uint32_t name;
    int x = 0, y = 0;
    int modeWidth = 0, modeHeight = 0;
    int scale = 1;
    std::string connector;
};

// The result points into the vector and holds only until an output is added or removed.
Output* FindOutput(Globals& g, wl_output* o) {
    auto it = std::find_if(g.outputs.begin(), g.outputs.end(),
                           [o](const Output& out) { return out.output == o; });
    return it == g.outputs.end() ? nullptr : &*it;
}

void OnGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                std::int32_t, std::int32_t, const char*, const char* model, std::int32_t) {
    auto* p = static_cast<PendingOutput*>(data);
    p->x = x;
    p->y = y;
    // The model is a fallback for compositors too old to send a name; the emptiness test keeps a
    // later geometry event from overwriting a real name.
    if (p->connector.empty() && model) p->connector = model;
}

void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t w, std::int32_t h,
            std::int32_t) {
    // A compositor may list modes that are not in use; taking one of those would give the output a
    // wrong size.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* p = static_cast<PendingOutput*>(data);
    p->modeWidth = w;
    p->modeHeight = h;
}

void OnScale(void* data, wl_output*, std::int32_t factor) {
    // The factor becomes a divisor in OnDone, so it is held at 1 or more.
    static_cast<PendingOutput*>(data)->scale = std::max(1, factor);
}

void OnName(void* data, wl_output*, const char* name) {
    if (name) static_cast<PendingOutput*>(data)->connector = name;
}

void OnDescription(void*, wl_output*, const char*) {}

// The output's size in the layout is its mode divided by its scale (a
// rotated output is not expected on a desktop this runs on).
void OnDone(void* data, wl_output* o) {
    auto* p = static_cast<PendingOutput*>(data);
    Output* out = FindOutput(*p->globals, o);
    if (!out) return;
    Output now = *out;
    // A 3840 by 2160 mode at scale 2, placed at x 1920, gives left 1920, right 3840, top 0, bottom
    // 1080. The position is already in layout pixels and is not divided.
    now.rect = {p->x, p->y, p->x + p->modeWidth / p->scale, p->y + p->modeHeight / p->scale};
    now.scale = p->scale;
    now.connector = p->connector;
    // A new connector name alone is stored but does not count as a change. The new values are
    // stored before the call, so the callback reads them from the globals.
    bool same = now.rect == out->rect && now.scale == out->scale;
    *out = now;
    if (!same && *p->changed) (*p->changed)();
}

// The slots are positional, in the order the protocol declares the events, so done comes before
// scale.
const wl_output_listener kOutputListener = {&OnGeometry, &OnMode,  &OnDone,
                                            &OnScale,    &OnName, &OnDescription};

// xdg_wm_base pings to see that a client still answers; one that does not
// is marked as hung.
void OnPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {&OnPing};

}  // namespace

struct ConnectionData;

namespace {

// Declared ahead because the listener table needs its address, while the body needs the complete
// ConnectionData.
void OnSeatCapabilities(void* data, wl_seat*, std::uint32_t caps);
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {&OnSeatCapabilities, &OnSeatName};

template <typename T>
T* Bind(wl_registry* r, std::uint32_t name, const wl_interface* iface, std::uint32_t offered,
        std::uint32_t wanted) {
    // Asking for more than the compositor offers is a protocol error that ends the connection, and
    // asking for more than wanted could bring events the listeners have no slot for. Offered 3 and
    // wanted 4 binds version 3.
    return static_cast<T*>(wl_registry_bind(r, name, iface, std::min(offered, wanted)));
}

}  // namespace

struct ConnectionRegistry {
    static void global(void* data, wl_registry* r, std::uint32_t name, const char* iface,
                       std::uint32_t version);
    static void globalRemove(void* data, wl_registry*, std::uint32_t name);
};

// Its address is the listeners' user data, so it lives on the heap and stays put for as long as
// the Connection does.
struct ConnectionData {
    Globals* globals = nullptr;
    std::function<void()>* changed = nullptr;
    std::uint32_t seatCaps = 0;
    std::function<void(std::uint32_t)> seatChanged;
    // Each output's pending state lives as long as its wl_output.
    std::vector<std::unique_ptr<PendingOutput>> outputs;
};

void ConnectionRegistry::global(void* data, wl_registry* r, std::uint32_t name, const char* iface,
                                std::uint32_t version) {
    auto* d = static_cast<ConnectionData*>(data);
    Globals& g = *d->globals;
    if (std::strcmp(iface, wl_compositor_interface.name) == 0) {
        g.compositor = Bind<wl_compositor>(r, name, &wl_compositor_interface, version, 4);
    } else if (std::strcmp(iface, wl_shm_interface.name) == 0) {
        g.shm = Bind<wl_shm>(r, name, &wl_shm_interface, version, 1);
    } else if (std::strcmp(iface, wl_seat_interface.name) == 0) {
        // The first seat announced is kept and later ones are ignored.
        if (!g.seat) {
            g.seat = Bind<wl_seat>(r, name, &wl_seat_interface, version, 5);
            wl_seat_add_listener(g.seat, &kSeatListener, d);
        }
    } else if (std::strcmp(iface, xdg_wm_base_interface.name) == 0) {
        g.wmBase = Bind<xdg_wm_base>(r, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(g.wmBase, &kWmBaseListener, nullptr);
    } else if (std::strcmp(iface, zwlr_layer_shell_v1_interface.name) == 0) {
        g.layerShell =
            Bind<zwlr_layer_shell_v1>(r, name, &zwlr_layer_shell_v1_interface, version, 3);
    } else if (std::strcmp(iface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
        // Only noted here: bound, the manager at once announces every window
        // as a new object, which nothing on this queue would take and free.
        // ForeignToplevels binds it on a queue of its own.
        g.toplevelsOffered = true;
    } else if (std::strcmp(iface, wl_output_interface.name) == 0) {
        auto* o = Bind<wl_output>(r, name, &wl_output_interface, version, 4);
        auto state = std::make_unique<PendingOutput>();
        state->globals = &g;
        state->changed = d->changed;
        state->name = name;
        // The listener keeps the raw pointer. Moving the unique_ptr into the vector, or growing
        // the vector, leaves the PendingOutput itself where it is.
        wl_output_add_listener(o, &kOutputListener, state.get());
        d->outputs.push_back(std::move(state));
        // The rectangle stays empty and the scale 1 until the output's first done.
        g.outputs.push_back(Output{o, name, {}, 1, {}});
    }
}

// The registry gives just the number of what went, so a global that is not an output finds no
// match and is passed over.
void ConnectionRegistry::globalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* d = static_cast<ConnectionData*>(data);
    auto& outs = d->globals->outputs;
    auto it = std::find_if(outs.begin(), outs.end(),
                           [name](const Output& o) { return o.name == name; });
    if (it == outs.end()) return;
    // Release also tells the compositor that the client is finished with the output; versions
    // before it know only the destroy on the client's side.
    if (wl_output_get_version(it->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(it->output);
    else
        wl_output_destroy(it->output);
    outs.erase(it);
    // The pending state goes after the proxy whose listener points at it, and the callback comes
    // last, when both lists have dropped the output.
    std::erase_if(d->outputs, [name](const auto& s) { return s->name == name; });
    if (*d->changed) (*d->changed)();
}

namespace {

void OnSeatCapabilities(void* data, wl_seat*, std::uint32_t caps) {
    auto* d = static_cast<ConnectionData*>(data);
    // Stored before the call, so that seatCapabilities() asked from inside the callback gives the
    // new bits.
    d->seatCaps = caps;
    if (d->seatChanged) d->seatChanged(caps);
}

const wl_registry_listener kRegistryListener = {&ConnectionRegistry::global,
                                                &ConnectionRegistry::globalRemove};
}  // namespace

Connection::Connection() {
    globals_.display = wl_display_connect(nullptr);
    // A throw here means the destructor does not run, so that one can count on a display.
    if (!globals_.display) throw std::runtime_error("cannot connect to the Wayland compositor");
    data_ = std::make_unique<ConnectionData>();
    data_->globals = &globals_;
    data_->changed = &outputsChanged_;
    registry_ = wl_display_get_registry(globals_.display);
    wl_registry_add_listener(registry_, &kRegistryListener, data_.get());
    // One round trip for the globals, one for what the outputs say of
    // themselves.
    wl_display_roundtrip(globals_.display);
    // The binds were sent while the first trip's events were handled, so their answers, the seat's
    // capabilities among them, are in by the end of this one.
    wl_display_roundtrip(globals_.display);
}

std::uint32_t Connection::seatCapabilities() const {
    return data_->seatCaps;
}

void Connection::onSeatCapabilities(std::function<void(std::uint32_t)> f) {
    data_->seatChanged = std::move(f);
}

// Objects go before the display they belong to. The listeners' data is a member and outlives this
// body, and with it the proxies that point at it.
Connection::~Connection() {
    for (Output& o : globals_.outputs) {
        if (wl_output_get_version(o.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(o.output);
        else
            wl_output_destroy(o.output);
    }
    if (globals_.layerShell) zwlr_layer_shell_v1_destroy(globals_.layerShell);
    if (globals_.wmBase) xdg_wm_base_destroy(globals_.wmBase);
    if (globals_.seat) {
        if (wl_seat_get_version(globals_.seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
            wl_seat_release(globals_.seat);
        else
            wl_seat_destroy(globals_.seat);
    }
    if (globals_.shm) wl_shm_destroy(globals_.shm);
    if (globals_.compositor) wl_compositor_destroy(globals_.compositor);
    if (registry_) wl_registry_destroy(registry_);
    // Disconnecting does not send what is still buffered, so the release requests are pushed out
    // first.
    wl_display_flush(globals_.display);
    wl_display_disconnect(globals_.display);
}

}  // namespace platform::wayland
