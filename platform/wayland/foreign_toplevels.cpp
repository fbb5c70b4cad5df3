/*
 * Minimizes another program's window by finding it by title among the toplevels the compositor
 * lists. The constructor sets up a registry on a private queue; onGlobal binds the manager there,
 * and onToplevel makes a Handle for each window announced. A Handle gathers events in pending and
 * publishes them on done. Events are handled only when drain() or a round trip dispatches the
 * queue, so handles_ can change during either.
 */
#include "platform/wayland/foreign_toplevels.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/core/desktop_events.h"
#include "platform/wayland/connection.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace platform::wayland {

namespace {

// The app id our own toplevels carry (own_surface.cpp).
constexpr char kOurAppId[] = "skittrax";

}  // namespace

// Takes the first match in list order, by exact title. Of two windows with the same title, the
// first call picks index 0; once that one is marked asked, the next call picks index 1.
std::optional<std::size_t> ChooseToplevel(const std::vector<ToplevelState>& list,
                                          std::string_view title, std::string_view ourAppId) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ToplevelState& t = list[i];
        if (t.title == title && t.appId != ourAppId && !t.minimized && !t.asked) return i;
    }
    return std::nullopt;
}

// Owns its proxy and is the listener's user data, so it is held by unique_ptr and its address does
// not change when the list grows.
struct ForeignToplevels::Handle {
    ForeignToplevels* owner = nullptr;
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    ToplevelState state;    // as of the last done
    ToplevelState pending;  // events since then

    ~Handle() {
        if (handle) zwlr_foreign_toplevel_handle_v1_destroy(handle);
    }

    static Handle* of(void* data) { return static_cast<Handle*>(data); }
    static void onTitle(void* d, zwlr_foreign_toplevel_handle_v1*, const char* title) {
        of(d)->pending.title = title;
    }
    static void onAppId(void* d, zwlr_foreign_toplevel_handle_v1*, const char* id) {
        of(d)->pending.appId = id;
    }
    static void onOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
    // Each event carries the full set of states, so a missing entry means the window is not
    // minimized; an empty array gives false.
    static void onState(void* d, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
        bool minimized = false;
        const auto* s = static_cast<const std::uint32_t*>(states->data);
        for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i)
            minimized = minimized || s[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED;
        of(d)->pending.minimized = minimized;
    }
    static void onDone(void* d, zwlr_foreign_toplevel_handle_v1*) {
        Handle* h = of(d);
        // The asked mark is ours and never appears in pending, so it is carried across the copy;
        // otherwise the next done would wipe it.
        bool asked = h->state.asked;
        h->state = h->pending;
        h->state.asked = asked;
    }
    // The erase destroys h and its proxy, so nothing may use h afterwards.
    static void onClosed(void* d, zwlr_foreign_toplevel_handle_v1*) {
        Handle* h = of(d);
        auto& all = h->owner->handles_;
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [h](const std::unique_ptr<Handle>& p) { return p.get() == h; }),
                  all.end());
    }
    static void onParent(void*, zwlr_foreign_toplevel_handle_v1*,
                         zwlr_foreign_toplevel_handle_v1*) {}
};

// The manager is bound here again, on a registry of our own whose queue is
// ours: a manager bound on the connection's queue would have its first list
// of windows read there, where nothing listens, before it could be moved.
ForeignToplevels::ForeignToplevels(Connection& conn) : conn_(conn) {
    static constexpr wl_registry_listener kRegistry{&ForeignToplevels::onGlobal,
                                                    &ForeignToplevels::onGlobalRemove};
    // With no manager on offer queue_ stays null, which makes drain() do nothing and minimize()
    // return false.
    if (!conn.globals().toplevelsOffered) return;
    queue_ = wl_display_create_queue(conn.display());
    // A new proxy inherits the queue of the one that created it. The wrapper carries our queue for
    // the registry alone, while the display itself and its other objects keep theirs.
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(conn.display()));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), queue_);
    registry_ = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    wl_registry_add_listener(registry_, &kRegistry, this);
}

// The proxies on the queue are destroyed before the queue. Stop is a plain request that does not
// free the manager, hence the separate destroy.
ForeignToplevels::~ForeignToplevels() {
    handles_.clear();
    if (manager_) {
        zwlr_foreign_toplevel_manager_v1_stop(manager_);
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(manager_));
    }
    if (registry_) wl_registry_destroy(registry_);
    if (queue_) wl_event_queue_destroy(queue_);
}

void ForeignToplevels::onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                                const char* interface, std::uint32_t version) {
    static constexpr zwlr_foreign_toplevel_manager_v1_listener kListener{
        &ForeignToplevels::onToplevel, &ForeignToplevels::onFinished};
    auto* self = static_cast<ForeignToplevels*>(data);
    // Once a manager is bound, further announcements are ignored.
    if (self->manager_ ||
        std::string_view(interface) != zwlr_foreign_toplevel_manager_v1_interface.name)
        return;
    self->manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
        registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
    zwlr_foreign_toplevel_manager_v1_add_listener(self->manager_, &kListener, self);
}

void ForeignToplevels::onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

void ForeignToplevels::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                  zwlr_foreign_toplevel_handle_v1* h) {
    // The two onOutput slots are the output enter and leave events, neither of which matters here.
    static constexpr zwlr_foreign_toplevel_handle_v1_listener kListener{
        &Handle::onTitle, &Handle::onAppId, &Handle::onOutput, &Handle::onOutput,
        &Handle::onState, &Handle::onDone,  &Handle::onClosed, &Handle::onParent};
    auto* self = static_cast<ForeignToplevels*>(data);
    auto handle = std::make_unique<Handle>();
    handle->owner = self;
    handle->handle = h;
    zwlr_foreign_toplevel_handle_v1_add_listener(h, &kListener, handle.get());
    self->handles_.push_back(std::move(handle));
}

// The compositor stopped telling: no window can be minimized any more.
void ForeignToplevels::onFinished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    auto* self = static_cast<ForeignToplevels*>(data);
    self->handles_.clear();
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(self->manager_));
    self->manager_ = nullptr;
}

// Handles what has already been read into the queue; it neither reads the socket nor waits.
void ForeignToplevels::drain() {
    if (queue_) wl_display_dispatch_queue_pending(conn_.display(), queue_);
}

// Needs queue_ to be set, which minimize() checks first. False means the connection has failed.
bool ForeignToplevels::roundTrip() {
    return wl_display_roundtrip_queue(conn_.display(), queue_) >= 0;
}

// Keeps the order of handles_, so an index into the result also fits handles_ until events are
// next dispatched.
std::vector<ToplevelState> ForeignToplevels::states() const {
    std::vector<ToplevelState> out;
    for (const auto& h : handles_) out.push_back(h->state);
    return out;
}

// True only if the compositor reports the window minimized by the end of the round trip that
// follows the request. A false may therefore come after a request was sent.
bool ForeignToplevels::minimize(HWND hwnd) {
    if (!queue_) return false;
    // The manager is bound in answer to the registry, and the list of windows
    // comes in answer to the binding: the first call waits for both.
    if (!listed_ && !(listed_ = roundTrip() && roundTrip())) return false;
    // The compositor may have withdrawn the manager through onFinished, even after an earlier call
    // succeeded.
    if (!manager_) return false;
    std::optional<std::size_t> i = ChooseToplevel(states(), WindowTitle(hwnd), kOurAppId);
    if (!i) return false;
    Handle& h = *handles_[*i];
    // Set before the answer is known and not cleared later, so a window that ignores the request
    // is not chosen again.
    h.state.asked = true;
    zwlr_foreign_toplevel_handle_v1_set_minimized(h.handle);
    // The round trip may run onClosed and destroy what h refers to. The proxy's pointer is kept
    // just to compare with, not to be followed.
    zwlr_foreign_toplevel_handle_v1* asked = h.handle;
    if (!roundTrip()) return false;
    // The handle may have closed meanwhile.
    for (const auto& other : handles_)
        if (other->handle == asked) return other->state.minimized;
    return false;
}

}  // namespace platform::wayland
