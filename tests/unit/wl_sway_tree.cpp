// sway's window tree as the windows on screen: a small tree of the shapes
// sway 1.7 answers get_tree with (rect without the title bar, deco_rect,
// floating_nodes, the scratchpad's pseudo-output, XWayland windows with
// window_properties), and answers that are not a tree at all.
#include <gtest/gtest.h>

#include "platform/wayland/sway_tree.h"

namespace {

using platform::wayland::SwayWindows;

constexpr int kOwnPid = 4242;

// Two outputs.  HEADLESS-1 shows workspace 1: a tiled foot beside a tabbed
// container (one tab shown), a floating xterm under a floating foot; our own
// dialog floats there too.  Workspace 2 on it is not shown.  HEADLESS-2 shows
// workspace 3: a fullscreen foot listed before a tiled one.  A foot waits in
// the scratchpad.
constexpr char kTree[] = R"({"id": 1, "type": "root", "name": "root", "nodes": [
  {"id": 2147483647, "type": "output", "name": "__i3", "nodes": [
    {"id": 2147483646, "type": "workspace", "name": "__i3_scratch", "nodes": [], "floating_nodes": [
      {"id": 7, "type": "floating_con", "name": "scratch", "app_id": "foot", "pid": 70,
       "rect": {"x": 318, "y": 114, "width": 644, "height": 795},
       "deco_rect": {"x": 0, "y": 0, "width": 0, "height": 0}, "visible": false, "nodes": []}]}]},
  {"id": 3, "type": "output", "name": "HEADLESS-1", "current_workspace": "1", "nodes": [
    {"id": 4, "type": "workspace", "name": "1", "nodes": [
      {"id": 10, "type": "con", "name": "tiled", "app_id": "foot", "pid": 100, "focused": false,
       "rect": {"x": 0, "y": 25, "width": 640, "height": 999},
       "deco_rect": {"x": 0, "y": 0, "width": 640, "height": 25}, "visible": true, "nodes": []},
      {"id": 11, "type": "con", "name": null, "layout": "tabbed", "nodes": [
        {"id": 12, "type": "con", "name": "tab shown", "app_id": "foot", "pid": 120,
         "rect": {"x": 640, "y": 25, "width": 640, "height": 999},
         "deco_rect": {"x": 0, "y": 0, "width": 320, "height": 25}, "visible": true, "nodes": []},
        {"id": 13, "type": "con", "name": "tab hidden", "app_id": "foot", "pid": 130,
         "rect": {"x": 640, "y": 25, "width": 640, "height": 999},
         "deco_rect": {"x": 320, "y": 0, "width": 320, "height": 25}, "visible": false, "nodes": []}]}],
     "floating_nodes": [
      {"id": 20, "type": "floating_con", "name": "xt", "app_id": null, "pid": 200, "window": 4194318,
       "window_properties": {"class": "XTerm", "instance": "xterm", "title": "xt"},
       "rect": {"x": 500, "y": 400, "width": 484, "height": 316},
       "deco_rect": {"x": 500, "y": 375, "width": 484, "height": 25}, "visible": true, "nodes": []},
      {"id": 21, "type": "floating_con", "name": "SkitTrax Options", "app_id": "skittrax", "pid": 4242,
       "rect": {"x": 10, "y": 10, "width": 100, "height": 100},
       "deco_rect": {"x": 10, "y": 0, "width": 100, "height": 10}, "visible": true, "nodes": []},
      {"id": 22, "type": "floating_con", "name": "on top", "app_id": "foot", "pid": 220, "focused": true,
       "rect": {"x": 252, "y": 238, "width": 400, "height": 275},
       "deco_rect": {"x": 252, "y": 213, "width": 400, "height": 25}, "visible": true, "nodes": []}]},
    {"id": 5, "type": "workspace", "name": "2", "nodes": [
      {"id": 30, "type": "con", "name": "elsewhere", "app_id": "foot", "pid": 300,
       "rect": {"x": 0, "y": 25, "width": 1280, "height": 999},
       "deco_rect": {"x": 0, "y": 0, "width": 1280, "height": 25}, "visible": false, "nodes": []}],
     "floating_nodes": []}]},
  {"id": 6, "type": "output", "name": "HEADLESS-2", "current_workspace": "3", "nodes": [
    {"id": 8, "type": "workspace", "name": "3", "nodes": [
      {"id": 40, "type": "con", "name": "full", "app_id": "foot", "pid": 400, "fullscreen_mode": 1,
       "rect": {"x": 1280, "y": 0, "width": 800, "height": 600},
       "deco_rect": {"x": 0, "y": 0, "width": 0, "height": 0}, "visible": true, "nodes": []},
      {"id": 41, "type": "con", "name": "under it", "app_id": "foot", "pid": 410,
       "rect": {"x": 1680, "y": 25, "width": 400, "height": 575},
       "deco_rect": {"x": 0, "y": 0, "width": 400, "height": 25}, "visible": true, "nodes": []}],
     "floating_nodes": []}]}]})";

TEST(SwayTree, WindowsOnShownWorkspacesBottomFirst) {
    auto list = SwayWindows(kTree, kOwnPid);
    ASSERT_TRUE(list);
    struct Expected {
        std::uint64_t id;
        gfx::Rect rect;  // title bar included
        const char* appId;
        bool focused, fullscreen, ours;
    };
    const Expected expected[] = {
        {10, {0, 0, 640, 1024}, "foot", false, false, false},
        {12, {640, 0, 1280, 1024}, "foot", false, false, false},
        {41, {1680, 0, 2080, 600}, "foot", false, false, false},
        {20, {500, 375, 984, 716}, "XTerm", false, false, false},
        {21, {10, 0, 110, 110}, "skittrax", false, false, true},
        {22, {252, 213, 652, 513}, "foot", true, false, false},
        {40, {1280, 0, 2080, 600}, "foot", false, true, false},
    };
    ASSERT_EQ(list->size(), std::size(expected));
    for (std::size_t i = 0; i < list->size(); ++i) {
        SCOPED_TRACE(i);
        const auto& w = (*list)[i];
        EXPECT_EQ(w.id, expected[i].id);
        EXPECT_EQ(w.rect, expected[i].rect);
        EXPECT_EQ(w.appId, expected[i].appId);
        EXPECT_EQ(w.focused, expected[i].focused);
        EXPECT_EQ(w.fullscreen, expected[i].fullscreen);
        EXPECT_EQ(w.ours, expected[i].ours);
    }
    EXPECT_EQ((*list)[3].title, "xt");
    // Our own box: where sway shows our surface, its title bar left out.
    EXPECT_EQ((*list)[4].title, "SkitTrax Options");
    EXPECT_EQ((*list)[4].surface, (gfx::Rect{10, 10, 110, 110}));
}

TEST(SwayTree, OurOwnWindowsAreOursOnlyForOurProcess) {
    auto list = SwayWindows(kTree, 0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 7u);
    for (const auto& w : *list) EXPECT_FALSE(w.ours);
}

TEST(SwayTree, AnswersThatAreNoTree) {
    for (const char* text :
         {"", "{", "[]", "null", R"({"type": "output", "nodes": []})", R"({"success": false})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SwayWindows(text, kOwnPid));
    }
    // A tree of unexpected shapes loses its odd parts, never the answer.
    auto odd = SwayWindows(R"({"type": "root", "nodes": [
        {"type": "output", "name": "X", "current_workspace": "1", "nodes": [
          {"type": "workspace", "name": "1", "nodes": {"a": 1}, "floating_nodes": [
            {"type": "floating_con", "app_id": "foot", "id": 5, "rect": [1, 2]},
            {"type": "floating_con", "app_id": "foot", "id": "six"}]}]}, 7]})",
                           kOwnPid);
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->size(), 1u);
    EXPECT_EQ((*odd)[0].id, 5u);
    EXPECT_TRUE((*odd)[0].rect.empty());
}

}  // namespace
