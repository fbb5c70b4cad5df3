// Minimizing other programs' windows, where the compositor lets a client.
//
// zwlr_foreign_toplevel_manager_v1 lists every window with its title, app
// id and state, and takes requests to minimize one.  It gives no geometry
// and no id shared with the window source, so a window of the layer's table
// is found here by its title (and is never one of ours).  KWin and wayfire
// honour the request; sway has no minimize and ignores it, so there nothing
// is minimized, and minimize() says so: it waits for the compositor's
// answer and reports the state the window is in after it.
//
// The list lives on an event queue of its own, so that the wait dispatches
// the manager's events and nothing else: no other part of the desktop runs
// while the core is in the middle of a call.  It is read only when a window
// is to be minimized: the first call waits for the whole list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win16.h"

struct wl_event_queue;
struct wl_registry;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace platform::wayland {

class Connection;

// What the compositor said of one window, as the chooser below reads it.
struct ToplevelState {
    std::string title;
    std::string appId;
    bool minimized = false;
    bool asked = false;  // minimizing it was asked for already
};

// Which window of the list a request to minimize the window titled `title`
// is for: the first of that title that is not ours, not minimized and not
// asked for already, so that several windows of one title are minimized one
// call each.  nullopt when there is none.
std::optional<std::size_t> ChooseToplevel(const std::vector<ToplevelState>& list,
                                          std::string_view title, std::string_view ourAppId);

class ForeignToplevels {
public:
    // Without the manager among the connection's globals, minimize()
    // always answers false.
    explicit ForeignToplevels(Connection& conn);
    ~ForeignToplevels();
    ForeignToplevels(const ForeignToplevels&) = delete;
    ForeignToplevels& operator=(const ForeignToplevels&) = delete;

    // Asks the compositor to minimize the other program's window hwnd;
    // true when it is minimized after the compositor answered.
    bool minimize(HWND hwnd);

    // Handles what the compositor said of its windows since the last call.
    // The desktop calls it after reading the display's events, so that a
    // long run does not keep every title change in the queue.
    void drain();

private:
    struct Handle;
    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1* m,
                           zwlr_foreign_toplevel_handle_v1* h);
    static void onFinished(void* data, zwlr_foreign_toplevel_manager_v1* m);
    static void onGlobal(void* data, wl_registry* r, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* r, std::uint32_t name);

    bool roundTrip();
    std::vector<ToplevelState> states() const;

    Connection& conn_;
    wl_event_queue* queue_ = nullptr;
    wl_registry* registry_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    std::vector<std::unique_ptr<Handle>> handles_;
    bool listed_ = false;  // the first round trip, which lists every window, is done
};

}  // namespace platform::wayland
