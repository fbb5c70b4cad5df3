/*
 * Flattens the JSON window tree into one list, bottom window first. SwayWindows() parses the text
 * and hands each real output to a Walk, which goes down the shown workspace to its windows and
 * sorts them into three lists, joined at the end. The small readers give 0 or something empty for
 * a missing or mistyped field, so an odd node does not stop the walk.
 */
#include "platform/wayland/sway_tree.h"

#include <nlohmann/json.hpp>

namespace platform::wayland {

namespace {

using nlohmann::json;

int Int(const json& node, const char* key) {
    auto it = node.find(key);
    return it != node.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string Text(const json& node, const char* key) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const json& Children(const json& node, const char* key) {
    // Static because a reference is returned: a local array would be gone by then.
    static const json kNone = json::array();
    auto it = node.find(key);
    return it != node.end() && it->is_array() ? *it : kNone;
}

gfx::Rect RectOf(const json& node, const char* key) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_object()) return {};
    int x = Int(*it, "x"), y = Int(*it, "y");
    // From position and size to edges: x 100 and width 300 give a right edge of 400.
    return {x, y, x + Int(*it, "width"), y + Int(*it, "height")};
}

// A leaf that shows a program: a native window names its app_id, an
// XWayland one its X window.
bool IsWindow(const json& node) {
    return Children(node, "nodes").empty() && Children(node, "floating_nodes").empty() &&
           (node.contains("app_id") || node.contains("window_properties")) &&
           (Text(node, "type") == "con" || Text(node, "type") == "floating_con");
}

struct Walk {
    int ownPid;
    WindowList tiled, floating, fullscreen;

    void window(const json& node, WindowList& into) {
        // Hidden tabs of a tabbed or stacked container, and what a
        // fullscreen window hides, are not shown.
        auto visible = node.find("visible");
        // Only an explicit false hides a window; one without the field counts as shown.
        if (visible != node.end() && visible->is_boolean() && !visible->get<bool>()) return;
        // Without its id a window cannot be told from the next answer's.
        auto id = node.find("id");
        if (id == node.end() || !id->is_number_unsigned()) return;
        SourceWindow w;
        w.id = id->get<std::uint64_t>();
        w.surface = RectOf(node, "rect");
        w.rect = w.surface;
        // With rect's top at 130 and a title bar 30 high, w.rect starts at 100 while w.surface
        // stays at 130.
        w.rect.top -= RectOf(node, "deco_rect").height();
        // An ownPid of 0 marks nothing as ours; without that test a node lacking a pid, read as 0,
        // would match it.
        w.ours = ownPid > 0 && Int(node, "pid") == ownPid;
        w.title = Text(node, "name");
        w.appId = Text(node, "app_id");
        // A null app_id reads as empty as well, and the X class then stands in.
        if (w.appId.empty()) {
            auto props = node.find("window_properties");
            if (props != node.end() && props->is_object()) w.appId = Text(*props, "class");
        }
        auto focused = node.find("focused");
        w.focused = focused != node.end() && focused->is_boolean() && focused->get<bool>();
        w.fullscreen = Int(node, "fullscreen_mode") != 0;
        (w.fullscreen ? fullscreen : into).push_back(std::move(w));
    }

    // Every window in a container, in the order of its children.
    void container(const json& node, WindowList& into) {
        // A window ends the descent; `into` is passed down unchanged, so tiles inside a floating
        // container stay in the floating list.
        if (IsWindow(node)) return window(node, into);
        for (const json& child : Children(node, "nodes")) container(child, into);
        for (const json& child : Children(node, "floating_nodes")) container(child, into);
    }

    void workspace(const json& ws) {
        for (const json& child : Children(ws, "nodes")) container(child, tiled);
        for (const json& child : Children(ws, "floating_nodes")) container(child, floating);
    }

    void output(const json& out) {
        std::string shown = Text(out, "current_workspace");
        for (const json& ws : Children(out, "nodes"))
            if (Text(ws, "type") == "workspace" && Text(ws, "name") == shown) workspace(ws);
    }
};

}  // namespace

std::optional<WindowList> SwayWindows(std::string_view treeJson, int ownPid) {
    // With exceptions off, bad text parses to a discarded value, which is not an object, and gives
    // nullopt. A valid tree without windows gives an empty list instead.
    json tree = json::parse(treeJson, nullptr, /*allow_exceptions=*/false);
    if (!tree.is_object() || Text(tree, "type") != "root") return std::nullopt;
    Walk walk{ownPid, {}, {}, {}};
    for (const json& out : Children(tree, "nodes"))
        if (Text(out, "type") == "output" && Text(out, "name") != "__i3") walk.output(out);
    // Later entries lie on top: tiled A, floating B and fullscreen C come out as A, B, C, whatever
    // their order in the tree.
    WindowList all = std::move(walk.tiled);
    all.insert(all.end(), walk.floating.begin(), walk.floating.end());
    all.insert(all.end(), walk.fullscreen.begin(), walk.fullscreen.end());
    return all;
}

}  // namespace platform::wayland
