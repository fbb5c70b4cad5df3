// KWin's window list, as our script sends it, into the windows on screen:
// stacking kept, minimized windows and those of other desktops left out,
// and texts that are not such a list refused whole with a line saying why.
#include <gtest/gtest.h>

#include <string>

#include "platform/wayland/kwin_windows.h"

namespace {

using platform::wayland::KWinWindows;

constexpr int kOwnPid = 4242;

// One window as the script writes it, with one field replaced or added.
std::string Window(int id, const std::string& extra = "") {
    return R"({"id": )" + std::to_string(id) +
           R"(, "x": 10, "y": 20, "w": 300, "h": 200, "pid": 100, "minimized": false,
              "current": true, "fullscreen": false, "active": false, "title": "t", "class": "c")" +
           extra + "}";
}

// Bottom first: an xterm under a konsole, a minimized window, one on
// another desktop, our own Options dialog, a fullscreen video on top.
constexpr char kList[] = R"([
  {"id": 1, "x": 850, "y": 150, "w": 300, "h": 300, "pid": 200, "minimized": false,
   "current": true, "fullscreen": false, "active": false, "title": "xt", "class": "XTerm"},
  {"id": 7, "x": 300, "y": 250, "w": 450, "h": 350, "pid": 300, "minimized": false,
   "current": true, "fullscreen": false, "active": true, "title": "shell", "class": "konsole"},
  {"id": 3, "x": 0, "y": 0, "w": 640, "h": 480, "pid": 400, "minimized": true,
   "current": true, "fullscreen": false, "active": false, "title": "small", "class": "a"},
  {"id": 4, "x": 0, "y": 0, "w": 640, "h": 480, "pid": 500, "minimized": false,
   "current": false, "fullscreen": false, "active": false, "title": "away", "class": "b"},
  {"id": 5, "x": 10, "y": 10, "w": 100, "h": 100, "cx": 14, "cy": 40, "pid": 4242, "minimized": false,
   "current": true, "fullscreen": false, "active": false, "title": "SkitTrax Options",
   "class": "skittrax"},
  {"id": 9, "x": -1280, "y": 0, "w": 1280, "h": 1024, "pid": 600, "minimized": false,
   "current": true, "fullscreen": true, "active": false, "title": null, "class": "mpv"}])";

TEST(KWinWindows, ShownWindowsBottomFirst) {
    std::string error = "stale";
    auto list = KWinWindows(kList, kOwnPid, error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(error, "");
    struct Expected {
        std::uint64_t id;
        gfx::Rect rect;
        const char* title;
        const char* appId;
        bool focused, fullscreen, ours;
    };
    const Expected expected[] = {
        {1, {850, 150, 1150, 450}, "xt", "XTerm", false, false, false},
        {7, {300, 250, 750, 600}, "shell", "konsole", true, false, false},
        {5, {10, 10, 110, 110}, "SkitTrax Options", "skittrax", false, false, true},
        {9, {-1280, 0, 0, 1024}, "", "mpv", false, true, false},
    };
    ASSERT_EQ(list->size(), std::size(expected));
    for (std::size_t i = 0; i < list->size(); ++i) {
        SCOPED_TRACE(i);
        const auto& w = (*list)[i];
        EXPECT_EQ(w.id, expected[i].id);
        EXPECT_EQ(w.rect, expected[i].rect);
        EXPECT_EQ(w.title, expected[i].title);
        EXPECT_EQ(w.appId, expected[i].appId);
        EXPECT_EQ(w.focused, expected[i].focused);
        EXPECT_EQ(w.fullscreen, expected[i].fullscreen);
        EXPECT_EQ(w.ours, expected[i].ours);
    }
    // Our box's own surface, inside KWin's frame; without the client's
    // place, the frame's.
    EXPECT_EQ((*list)[2].surface, (gfx::Rect{14, 40, 114, 140}));
    EXPECT_EQ((*list)[0].surface, (*list)[0].rect);
    // Another process's SkitTrax is a window like any other.
    auto all = KWinWindows(kList, 0, error);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 4u);
    EXPECT_EQ((*all)[2].title, "SkitTrax Options");
    EXPECT_FALSE((*all)[2].ours);
    // No window at all is an answer too.
    auto none = KWinWindows("[]", kOwnPid, error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(KWinWindows, RefusesWholeListsThatAreWrong) {
    struct Case {
        std::string text;
        const char* because;  // part of the error line
    };
    const Case cases[] = {
        {"", "not JSON"},
        {"[{\"id\": 1", "not JSON"},
        {R"({"id": 1})", "not a list"},
        {"[" + Window(1) + ", 7]", "window 1 is not an object"},
        {"[" + Window(1) + ", " + Window(1) + "]", "id 1 comes twice"},
        {"[" + Window(0) + "]", "\"id\" is not in range"},
        {R"([{"id": 1}])", "\"x\" is not an integer"},
        {"[" + Window(1, R"(, "x": 1.5)") + "]", "\"x\" is not an integer"},
        {"[" + Window(1, R"(, "y": "20")") + "]", "\"y\" is not an integer"},
        {"[" + Window(1, R"(, "w": -3)") + "]", "\"w\" is not in range"},
        {"[" + Window(1, R"(, "h": 99999999999)") + "]", "\"h\" is not in range"},
        {"[" + Window(1, R"(, "x": 18446744073709551615)") + "]", "\"x\" is not in range"},
        {"[" + Window(1, R"(, "pid": -1)") + "]", "\"pid\" is not in range"},
        {"[" + Window(1, R"(, "minimized": 0)") + "]", "\"minimized\" is not true or false"},
        {"[" + Window(1, R"(, "title": ["a"])") + "]", "\"title\" is not text"},
        {std::string(platform::wayland::kKWinListMaxBytes + 1, ' '), "bytes long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        std::string error;
        EXPECT_FALSE(KWinWindows(c.text, kOwnPid, error));
        EXPECT_NE(error.find(c.because), std::string::npos) << error;
    }
    std::string many = "[";
    for (std::size_t i = 1; i <= platform::wayland::kKWinListMaxWindows + 1; ++i)
        many += (i > 1 ? "," : "") + Window(static_cast<int>(i));
    many += "]";
    std::string error;
    EXPECT_FALSE(KWinWindows(many, kOwnPid, error));
    EXPECT_NE(error.find("windows, more than"), std::string::npos) << error;
}

TEST(KWinWindows, LongTextsAreCutOnACharacterBoundary) {
    // 'é' is two bytes: 200 of them cross the limit in the middle of one.
    std::string title;
    for (int i = 0; i < 200; ++i) title += "\xc3\xa9";
    std::string error;
    auto list =
        KWinWindows("[" + Window(1, R"(, "title": ")" + title + "\"") + "]", kOwnPid, error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].title.size(), platform::wayland::kKWinTextMaxBytes);
    EXPECT_EQ((*list)[0].title, title.substr(0, platform::wayland::kKWinTextMaxBytes));
}

}  // namespace
