// The playground's own programs: made with their classes, titles and icons,
// kept on screens of every size, the clock's face following the desktop's
// clock, and the file manager selecting the row pressed.
#include "platform/sim/playground_apps.h"

#include "platform/core/internal.h"
#include "platform/core/input.h"
#include "tests/unit/layer_fixture.h"

namespace {

// Adds to LayerTest a lookup of windows by class name and a copy of the pixels shown where a
// window lies, so tests can compare the picture before and after time passes.
class PlaygroundApps : public LayerTest {
protected:
    // The match is exact, case included. With no match the result is 0, which callers can test
    // before using it.
    HWND Named(const std::string& cls) {
        for (HWND t : context.topLevel)
            if (context.get(t).className == cls) return t;
        return 0;
    }

    // The screen's pixels over a window's client area, row by row.
    std::vector<std::uint8_t> ClientPixels(HWND h) {
        // The rectangle is in screen coordinates, with right and bottom outside it. Pixels come
        // from the screen, so anything covering the window would be copied too.
        gfx::Rect r = platform::ClientRectScreen(context.get(h));
        std::vector<std::uint8_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(desk.screen().at(x, y));
        return out;
    }
};

TEST_F(PlaygroundApps, ThreeWindowsWithTheirTitlesAndIcons) {
    std::vector<HWND> made = platform::sim::CreatePlaygroundApps(640, 480);
    ASSERT_EQ(made.size(), 3u);
    struct Want {
        const char* cls;
        const char* title;
    };
    for (const Want& w : {Want{"Notepad", "Notepad - README.TXT"},
                          Want{"FileManager", "File Manager"}, Want{"Clock", "Clock"}}) {
        SCOPED_TRACE(w.cls);
        HWND h = Named(w.cls);
        ASSERT_NE(h, 0);
        EXPECT_EQ(context.get(h).title, w.title);
        EXPECT_TRUE(IsWindowVisible(h));
        // The class table is keyed by the upper-case name, so Notepad is looked up as NOTEPAD.
        HICON icon = context.classes[platform::upper(w.cls)].icon;
        EXPECT_NE(platform::IconPicture(icon), nullptr);
    }
    EXPECT_EQ(GetActiveWindow(), Named("Notepad"));
}

TEST_F(PlaygroundApps, EveryWindowStaysOnScreensOfAnySize) {
    for (auto [w, h] : {std::pair{640, 480}, {320, 240}, {1024, 768}, {1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        for (HWND made : platform::sim::CreatePlaygroundApps(w, h)) {
            RECT r;
            GetWindowRect(made, &r);
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, w);
            EXPECT_LE(r.bottom, h);
            // Windows of one size are removed before the next round creates its own.
            DestroyWindow(made);
        }
    }
}

TEST_F(PlaygroundApps, ClockFaceMovesWithTheDesktopsSeconds) {
    desk.setEpoch(1700000000);
    platform::sim::CreatePlaygroundApps(640, 480);
    HWND clock = Named("Clock");
    SetActiveWindow(clock);  // nothing over its face
    RunFor(10);
    std::vector<std::uint8_t> before = ClientPixels(clock);
    // Time stands at 10, then 410, then 1410 ms after the start: the first two fall in one second,
    // the last in the next.
    RunFor(400);
    EXPECT_EQ(ClientPixels(clock), before) << "repainted within the same second";
    RunFor(1000);
    EXPECT_NE(ClientPixels(clock), before) << "the second hand did not move";
}

TEST_F(PlaygroundApps, FileManagerSelectsThePressedRow) {
    platform::sim::CreatePlaygroundApps(640, 480);
    HWND files = Named("FileManager");
    SetActiveWindow(files);
    RunFor(10);
    gfx::Rect client = platform::ClientRectScreen(context.get(files));
    // Rows start below the menu bar and the path bar; the fourth is CLOCK.EXE.
    int rowY = client.top + 42 + 3 * 18 + 9, textX = client.left + 120;
    // Counts dark blue pixels across the client area at one height. rowY is 105 below its top: 42,
    // three rows of 18, and 9 to reach the middle of the fourth.
    auto darkBlueIn = [&](int y) {
        int n = 0;
        for (int x = client.left; x < client.right; ++x)
            n += desk.screen().at(x, y) == gfx::DarkBlue;
        return n;
    };
    // Without this, a row already selected at the start would pass as selected by the press.
    EXPECT_EQ(darkBlueIn(rowY), 0);
    platform::Input input;
    input.press(platform::Button::Left, textX, rowY);
    RunFor(10);
    EXPECT_GT(darkBlueIn(rowY), client.width() / 2);
    // One row further down: the bar has to move there and leave the old row.
    input.press(platform::Button::Left, textX, rowY + 18);
    RunFor(10);
    EXPECT_EQ(darkBlueIn(rowY), 0);
    EXPECT_GT(darkBlueIn(rowY + 18), client.width() / 2);
}

}  // namespace
