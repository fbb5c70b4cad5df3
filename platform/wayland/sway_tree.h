// sway's window tree (the answer to get_tree) as the windows on screen.
//
// The tree is root → outputs → workspaces → containers.  Each output shows
// one workspace (its current_workspace); tiled windows are the leaves of
// the workspace's `nodes` and never overlap one another, floating windows
// lie above them in the order of the workspace's `floating_nodes` (the
// last is on top), and a fullscreen window covers everything of its
// output.  The scratchpad is the workspace of the pseudo-output "__i3":
// its windows are hidden until shown, and then sway moves them onto a real
// workspace.  A window's `rect` leaves out its title bar, which covers the
// desktop as much as the window does.
#pragma once

#include <optional>
#include <string_view>

#include "platform/wayland/window_source.h"

namespace platform::wayland {

// The windows of the workspaces being shown, bottom first; those of the
// process `ownPid` (our own dialogs are windows to sway too) are marked ours.
// nullopt when the text is not a tree.
std::optional<WindowList> SwayWindows(std::string_view treeJson, int ownPid);

}  // namespace platform::wayland
