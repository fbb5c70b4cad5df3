// Other programs' windows, as the compositor tells of them.
//
// A Wayland client cannot see other clients' windows: the protocol has no
// window tree.  Some compositors tell their windows' places and stacking
// through a side channel of their own (sway and i3 through their IPC socket,
// KWin through its scripting over D-Bus).  A WindowSource speaks one such
// channel and answers with the windows that are on screen now, in stacking
// order; ForeignSync (foreign_sync.h) brings the layer's window table in
// step with each answer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry.h"

namespace platform::wayland {

struct SourceWindow {
    std::uint64_t id = 0;  // the compositor's id for the window, stable while it lives
    gfx::Rect rect;        // what it covers, decorations included, in layout pixels
    std::string title;
    std::string appId;  // app_id, or the class of an XWayland window
    bool focused = false;
    bool fullscreen = false;
    // A box of this program's own: the compositor placed it, and the layer
    // must know where (it hides roaches, and presses are read against it).
    // Never another program's cover.  Its `surface` is where the compositor
    // shows our surface, decorations left out.
    bool ours = false;
    gfx::Rect surface;
};

// Windows on the workspaces being shown, bottom of the stacking order first.
using WindowList = std::vector<SourceWindow>;

class WindowSource {
public:
    virtual ~WindowSource() = default;

    // The compositor's name as a user knows it ("sway").
    virtual std::string_view name() const = 0;

    // A descriptor to wait on for the compositor's notices of change; -1
    // when the source can only be asked.
    virtual int fd() const = 0;

    // Reads the notices that arrived on fd(); true when the windows may have
    // changed and should be asked for again.
    virtual bool readEvents() = 0;

    // Asks for every window now.  nullopt when the compositor is gone.
    virtual std::optional<WindowList> windows() = 0;
};

// The source the running compositor offers, or nullptr with what is missing
// in `missing` (one line, for the user).
std::unique_ptr<WindowSource> OpenWindowSource(std::string& missing);

}  // namespace platform::wayland
