/*
 * Three window procedures draw a text page, a file list and a clock face through ClientPainter.
 * CreatePlaygroundApps walks the kApps table, registers a window class where the context has none
 * of that name, fits the place to the screen and makes the window; from then on messages drive the
 * procedures. They keep little state: the selected file row is a window property, and the clock
 * re-arms its timer at each tick. While minimized, a window leaves WM_PAINT to DefWindowProc.
 */
#include "platform/sim/playground_apps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/core/internal.h"
#include "platform/sim/app_windows.h"
#include "platform/sim/playground_icons.h"
#include "platform/sim/playground_paint.h"

namespace platform::sim {

namespace {

constexpr UINT CS_DBLCLKS = 0x0008;
constexpr int kMenuBar = 20;  // the menu bar drawn across the top of a client area
constexpr int kLine = gfx::Font::kLineHeight;

// A menu bar as the programs of the old desktop had one; it only shows.
void PaintMenuBar(ClientPainter& p, int width, std::initializer_list<const char*> items) {
    // Right and bottom edges are exclusive: white covers rows 0 to 18 and the black rule is row
    // 19.
    p.fill({0, 0, width, kMenuBar - 1}, gfx::White);
    p.fill({0, kMenuBar - 1, width, kMenuBar}, gfx::Black);
    int x = 8;
    for (const char* item : items) {
        p.text(x, 2, item, gfx::Black);
        // Items are spaced by their measured width plus a gap of 14 pixels, so names of different
        // lengths sit evenly.
        x += gfx::systemFont().textWidth(item) + 14;
    }
}

gfx::Rect ClientSize(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

// ---- Notepad

// The README the notepad shows, one line a row.
constexpr std::array<const char*, 12> kReadme{{
    "SkitTrax Playground",
    "",
    "Roaches live on this desktop.",
    "They hide under the windows and",
    "run for cover when one moves.",
    "",
    "* Drag a window by its title.",
    "* Click a roach to squash it.",
    "* Click the SkitTrax icon at the",
    "  bottom for its menu.",
    "* Double-click an icon to",
    "  restore it.",
}};

LRESULT NotepadProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT || IsIconic(hwnd)) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    // The painter draws through the DC that BeginPaint returns, so it must be done before EndPaint
    // releases that DC.
    ClientPainter p(BeginPaint(hwnd, &ps));
    gfx::Rect client = ClientSize(hwnd);
    PaintMenuBar(p, client.right, {"File", "Edit", "Search", "Help"});
    for (size_t i = 0; i < kReadme.size(); ++i)
        p.text(4, kMenuBar + 2 + static_cast<int>(i) * kLine, kReadme[i], gfx::Black);
    EndPaint(hwnd, &ps);
    return 0;
}

// ---- File Manager

enum class Kind { Folder, Program, Document };

struct FileRow {
    Kind kind;
    const char* name;
    int size;  // bytes; folders have none
};

// clang-format off
constexpr std::array<FileRow, 10> kFiles{{
    // kind          name             size
    {Kind::Folder,   "..",            0},
    {Kind::Folder,   "SYSTEM",        0},
    {Kind::Folder,   "TEMP",          0},
    {Kind::Program,  "CLOCK.EXE",     16416},
    {Kind::Program,  "NOTEPAD.EXE",   32736},
    {Kind::Program,  "SKITTRAX.EXE",  23552},
    {Kind::Document, "README.TXT",    1482},
    {Kind::Document, "SKITTRAX.INI",  64},
    {Kind::Document, "SYSTEM.INI",    2384},
    {Kind::Document, "WIN.INI",       3120},
}};
// clang-format on

constexpr int kPathBar = 20;  // below the menu bar: the folder shown
constexpr int kRowHeight = 18;
// Comes to 20 + 20 + 2 = 42. PaintFiles and the hit test in FileManagerProc both count rows from
// here, so they agree on where a row lies.
constexpr int kFirstRow = kMenuBar + kPathBar + 2;
constexpr char kSelectedProp[] = "PlaygroundRow";

// A comma goes before a digit when the digits left, that one included, are a multiple of three.
// "16416" gets one at index 2, where three remain, giving "16,416". The i > 0 test keeps a
// six-digit number from starting with a comma.
std::string WithThousands(int n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Each picture lies within 16 x 14 pixels from x, y, and is painted dark edge first with the
// lighter inside on top.
void PaintKindIcon(ClientPainter& p, int x, int y, Kind kind) {
    switch (kind) {
        case Kind::Folder:
            p.fill({x, y + 1, x + 6, y + 3}, gfx::DarkYellow);
            p.fill({x, y + 3, x + 16, y + 13}, gfx::DarkYellow);
            p.fill({x + 1, y + 4, x + 15, y + 12}, gfx::Yellow);
            break;
        case Kind::Program:
            p.fill({x + 1, y + 1, x + 15, y + 13}, gfx::Black);
            p.fill({x + 2, y + 2, x + 14, y + 12}, gfx::White);
            p.fill({x + 2, y + 2, x + 14, y + 5}, gfx::DarkBlue);
            break;
        case Kind::Document:
            p.fill({x + 3, y, x + 13, y + 14}, gfx::Black);
            p.fill({x + 4, y + 1, x + 12, y + 13}, gfx::White);
            for (int ly = y + 4; ly < y + 12; ly += 2)
                p.fill({x + 5, ly, x + 11, ly + 1}, gfx::DarkGray);
            break;
    }
}

// The property holds the row plus one. GetProp gives 0 for a property that was never set, which
// comes out here as -1, no selection; storing the plain row would make row 0 look the same as
// none.
int SelectedRow(HWND hwnd) {
    return static_cast<int>(GetProp(hwnd, kSelectedProp)) - 1;
}

void PaintFiles(HWND hwnd) {
    PAINTSTRUCT ps;
    ClientPainter p(BeginPaint(hwnd, &ps));
    gfx::Rect client = ClientSize(hwnd);
    PaintMenuBar(p, client.right, {"File", "Disk", "Tree", "View"});
    p.fill({0, kMenuBar, client.right, kMenuBar + kPathBar}, gfx::LightGray);
    p.fill({0, kMenuBar + kPathBar - 1, client.right, kMenuBar + kPathBar}, gfx::DarkGray);
    p.text(8, kMenuBar + 2, "C:\\WINDOWS\\*.*", gfx::Black);
    int selected = SelectedRow(hwnd);
    for (size_t i = 0; i < kFiles.size(); ++i) {
        const FileRow& f = kFiles[i];
        int top = kFirstRow + static_cast<int>(i) * kRowHeight;
        bool hot = static_cast<int>(i) == selected;
        gfx::Color ink = hot ? gfx::White : gfx::Black;
        // The whole row is painted white first, since a change of selection invalidates without
        // erasing. Without this fill the old highlight would stay behind.
        p.fill({0, top, client.right, top + kRowHeight}, gfx::White);
        // The highlight starts at 26, clear of the icon that spans 6 to 22, so the icon keeps its
        // white ground.
        if (hot) p.fill({26, top, client.right - 4, top + kRowHeight}, gfx::DarkBlue);
        PaintKindIcon(p, 6, top + 2, f.kind);
        p.text(30, top + 1, f.name, ink);
        if (f.kind != Kind::Folder)
            p.textRight(client.right - 10, top + 1, WithThousands(f.size), ink);
    }
    EndPaint(hwnd, &ps);
}

LRESULT FileManagerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            if (IsIconic(hwnd)) break;
            PaintFiles(hwnd);
            return 0;
        case WM_LBUTTONDOWN: {
            if (IsIconic(hwnd)) break;
            // The high half of lParam is a signed 16-bit client coordinate. Without the cast a y
            // above the client area would read as a large positive number.
            int y = static_cast<std::int16_t>(HIWORD(lParam));
            // y 100 gives (100 - 42) / 18 = 3, CLOCK.EXE. The test comes before the division
            // because integer division rounds toward zero: y 41 would otherwise give row 0.
            int row = y < kFirstRow ? -1 : (y - kFirstRow) / kRowHeight;
            // Ten rows end at y 222, so a click from there down gives row 10 or more and clears
            // the selection.
            if (row >= static_cast<int>(kFiles.size())) row = -1;
            if (row != SelectedRow(hwnd)) {
                // Row -1 is stored as 0, which SelectedRow reads back as no selection.
                SetProp(hwnd, kSelectedProp, static_cast<HANDLE>(row + 1));
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        }
        case WM_DESTROY:
            // Windows expects a window's properties to be removed before the window is gone.
            RemoveProp(hwnd, kSelectedProp);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- Clock

constexpr UINT kTickTimer = 1;

// The next tick falls on the next whole second of the desktop's clock, so
// the second hand moves when the time of day does.
void ArmTick(HWND hwnd) {
    // At 12345 the wait is 655. At exactly 12000 it is a full 1000, so the wait is not zero on a
    // whole second.
    UINT wait = static_cast<UINT>(1000 - ctx().desktop.now() % 1000);
    // Setting a timer under the same id replaces the running one, so re-arming at each tick leaves
    // a single timer with a fresh wait.
    SetTimer(hwnd, kTickTimer, wait, 0);
}

// A point at `fraction` of the way round the face, `length` from the centre.
struct Point {
    int x, y;
};
// Fraction 0 points straight up and grows clockwise. Sine gives x, and cosine is subtracted
// because y grows downward: fraction 0.25 with length 40 lands at cx + 40, cy.
Point OnFace(int cx, int cy, double fraction, double length) {
    constexpr double kTau = 6.283185307179586;
    return {cx + static_cast<int>(std::lround(length * std::sin(fraction * kTau))),
            cy - static_cast<int>(std::lround(length * std::cos(fraction * kTau)))};
}

void PaintDial(ClientPainter& p, int cx, int cy, int r) {
    p.disc(cx, cy, r, gfx::White);
    p.ring(cx, cy, r, gfx::Black);
    p.ring(cx, cy, r - 1, gfx::DarkGray);
    for (int m = 0; m < 60; ++m) {
        // The marks sit 7 pixels inside the rim, which is why PaintClock keeps the radius at 8 or
        // more.
        Point at = OnFace(cx, cy, m / 60.0, r - 7);
        if (m % 5 == 0)
            p.fill({at.x - 2, at.y - 2, at.x + 2, at.y + 2}, gfx::DarkBlue);
        else
            p.pixel(at.x, at.y, gfx::DarkGray);
    }
}

void PaintClock(HWND hwnd) {
    PAINTSTRUCT ps;
    ClientPainter p(BeginPaint(hwnd, &ps));
    gfx::Rect client = ClientSize(hwnd);
    int cx = client.right / 2, cy = client.bottom / 2;
    // Half the shorter side less a margin of 5: a client area of 150 x 120 gives 55.
    int r = std::max(8, std::min(client.right, client.bottom) / 2 - 5);
    PaintDial(p, cx, cy, r);
    std::time_t now = static_cast<std::time_t>(CurrentTimeSeconds());
    std::tm t{};
    localtime_r(&now, &t);
    // The seconds carry into the minute hand and the minutes into the hour hand, so both creep
    // between marks. At 10:10:30 minutes is 10.5, the minute hand stands at 0.175 of the face and
    // the hour hand at 10.175 / 12.
    double minutes = t.tm_min + t.tm_sec / 60.0;
    Point hour = OnFace(cx, cy, (t.tm_hour % 12 + minutes / 60.0) / 12.0, r * 0.5);
    Point minute = OnFace(cx, cy, minutes / 60.0, r * 0.75);
    Point second = OnFace(cx, cy, t.tm_sec / 60.0, r * 0.8);
    // Later shapes cover earlier ones: the second hand lies over the other two, and the red hub
    // hides where all three meet.
    p.line(cx, cy, hour.x, hour.y, 4, gfx::Black);
    p.line(cx, cy, minute.x, minute.y, 3, gfx::Black);
    p.line(cx, cy, second.x, second.y, 1, gfx::Red);
    p.disc(cx, cy, 3, gfx::DarkRed);
    EndPaint(hwnd, &ps);
}

LRESULT ClockProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            ArmTick(hwnd);
            return 0;
        case WM_TIMER:
            // Re-armed even while minimized, where only the repaint is skipped. If the chain of
            // ticks stopped there, a restored clock would stand still.
            ArmTick(hwnd);
            if (!IsIconic(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_PAINT:
            if (IsIconic(hwnd)) break;
            PaintClock(hwnd);
            return 0;
        case WM_DESTROY:
            KillTimer(hwnd, kTickTimer);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- the three together

struct App {
    // One row of kApps: the class to register, the window's title and icon, and its place before
    // scaling.
    const char* className;
    const char* title;
    WNDPROC proc;
    AppIcon icon;
    COLORREF background;
    gfx::Rect place;  // on a 640 x 480 screen
};

// clang-format off
const std::array<App, 3> kApps{{
    // class        title                   procedure        icon                  background          place
    {"Clock",       "Clock",                ClockProc,       AppIcon::Clock,       RGB(192, 192, 192), {232, 290, 392, 450}},
    {"FileManager", "File Manager",         FileManagerProc, AppIcon::FileManager, RGB(255, 255, 255), {336, 34, 620, 286}},
    {"Notepad",     "Notepad - README.TXT", NotepadProc,     AppIcon::Notepad,     RGB(255, 255, 255), {16, 16, 316, 266}},
}};
// clang-format on

bool RegisterApp(const App& app) {
    // The context keys its classes by upper-case name. A class already there counts as success, so
    // a second call in the same context goes straight on to making windows.
    if (ctx().classes.count(upper(app.className))) return true;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = app.proc;
    wc.hIcon = PlaygroundIcon(app.icon);
    wc.hbrBackground = CreateSolidBrush(app.background);
    wc.lpszClassName = app.className;
    return RegisterClass(&wc) != 0;
}

// The place for a screen of another size: positions scale with the screen,
// sizes only shrink with it.
AppWindowPlan SpecFor(const App& app, int width, int height) {
    // On 1280 x 960 the clock moves to 464, 580 but stays 160 x 160, as shrink is capped at 1. On
    // 320 x 240 shrink is 0.5 and the notepad becomes 150 x 125.
    double sx = width / 640.0, sy = height / 480.0, shrink = std::min({1.0, sx, sy});
    AppWindowPlan plan;
    plan.name = app.title;
    plan.className = app.className;
    plan.x = static_cast<int>(app.place.left * sx);
    plan.y = static_cast<int>(app.place.top * sy);
    // The floors of 120 and 80 keep a window usable on a small screen: at shrink 0.5 the clock's
    // width of 80 is raised to 120.
    plan.width = std::max(120, static_cast<int>(app.place.width() * shrink));
    plan.height = std::max(80, static_cast<int>(app.place.height() * shrink));
    return plan;
}

}  // namespace

// Windows are made in table order, the notepad last. One whose class or window fails is skipped,
// so the result can be shorter than the table and its indexes need not match kApps.
std::vector<HWND> CreatePlaygroundApps(int screenWidth, int screenHeight) {
    std::vector<HWND> made;
    for (const App& app : kApps) {
        if (!RegisterApp(app)) continue;
        if (HWND h = CreateAppWindow(SpecFor(app, screenWidth, screenHeight))) made.push_back(h);
    }
    return made;
}

}  // namespace platform::sim
