// Running to cover: one small random step per STEP_TIMER tick.
//
// A roach heads for the window under its centre, else the active window,
// else the program's own icon (on a wander run: its target).  It steps up to
// 16 pixels vertically and 20 horizontally, never past the cover's edge, is
// held back by another roach in its way that has not settled, erases its old
// sprite and draws the one for its direction.  When it already lies inside
// the cover it arrives: its window is moved to a random place inside the
// cover, shown, and slid under the lowest window that is not a roach.
#include <cstring>

#include "colony/random.h"
#include "colony/state.h"
#include "roach/roach.h"

static bool IsRoachWindow(HWND window) {
    char className[20];
    GetClassName(window, className, sizeof className);
    return std::strcmp(className, ROACH_CLASS) == 0;
}

static int Min(int a, int b) {
    return a < b ? a : b;
}
static int Max(int a, int b) {
    return a > b ? a : b;
}

// The part of the window on the screen is at least as high and as wide as P.
static bool IsLargeEnough(const RoachSlot& p, const RECT& q) {
    return p.bottom - p.top <= Min(screenHeight, q.bottom) - Max(0, q.top) &&
           p.right - p.left <= Min(screenWidth, q.right) - Max(0, q.left);
}

// Picks the cover window and its rectangle (cut to the monitor that shows
// the most of it when part of it lies where no monitor shows); false when
// the only cover left is a main window that does not exist yet (a box
// during start-up).
static bool ChooseCover(HWND window, const RoachSlot& p, RECT* q) {
    POINT centre{static_cast<std::int16_t>((p.left + p.right) / 2),
                 static_cast<std::int16_t>((p.top + p.bottom) / 2)};
    HWND cover = WindowFromPoint(centre);
    if (cover == GetDesktopWindow() || cover == window || (cover != 0 && IsRoachWindow(cover)))
        cover = 0;
    if (cover == 0) {
        cover = GetActiveWindow();
        if (cover == 0 || cover == GetDesktopWindow() || IsRoachWindow(cover)) cover = mainWindow;
    }
    if (cover == 0) return false;
    GetWindowRect(cover, q);
    ClipOutOfDeadArea(q);
    if (!IsLargeEnough(p, *q)) {
        cover = GetParent(cover);
        if (cover == 0 || cover == GetDesktopWindow()) cover = mainWindow;
        if (cover == 0) return false;
        GetWindowRect(cover, q);
        ClipOutOfDeadArea(q);
    }
    return true;
}

// A move of 1 to d pixels, d capped; the draw is made only here, so only
// for an axis that moves.
static int Distance(int gap, unsigned cap) {
    unsigned d = static_cast<unsigned>(gap);
    if (d >= cap) d = cap;
    return static_cast<int>(static_cast<unsigned>(Random()) % d) + 1;
}

static bool LandsInDeadArea(const RoachSlot& p, int dx, int dy) {
    RECT next{static_cast<std::int16_t>(p.left + dx), static_cast<std::int16_t>(p.top + dy),
              static_cast<std::int16_t>(p.right + dx), static_cast<std::int16_t>(p.bottom + dy)};
    return TouchesDeadArea(&next) != 0;
}

// From one monitor to another the roach goes round the part of the screen
// that no monitor shows: when the step would end there, it takes only its
// vertical part, else only its horizontal part, whichever stays in sight.
// With neither it goes straight on (the monitors do not touch: no way in
// sight exists).
static void KeepStepInSight(const RoachSlot& p, int& dx, int& h, int& dy, int& v) {
    if (!LandsInDeadArea(p, dx, dy)) return;
    if (dy != 0 && !LandsInDeadArea(p, 0, dy))
        dx = 0, h = 1;
    else if (dx != 0 && !LandsInDeadArea(p, dx, 0))
        dy = 0, v = 1;
}

static int FindBlocker(const RoachData* roach, const RoachSlot& p, std::uint16_t count) {
    for (int i = count - 1; i >= 0; --i) {
        if (i == roach->slot || roachSlots[i].settled != 0) continue;
        const RoachSlot& o = roachSlots[i];
        bool across =
            (o.left <= p.left && p.left <= o.right) || (o.left <= p.right && p.right <= o.right);
        bool along =
            (o.top <= p.top && p.top <= o.bottom) || (o.top <= p.bottom && p.bottom <= o.bottom);
        if (across && along) return i;
    }
    return -1;
}

static void Erase(const RECT& area) {
    InvalidateRect(GetDesktopWindow(), &area, TRUE);
    SendMessage(GetDesktopWindow(), WM_PAINT, 0, 0);
}

static void Arrive(HWND window, RoachSlot& p, const RECT& q) {
    p.blockCount = 0;
    int spareX = (q.right - q.left) - (p.right - p.left);
    int ox = spareX == 0 ? 0 : Random() % spareX;
    int spareY = (q.bottom - q.top) - (p.bottom - p.top);
    int oy = spareY == 0 ? 0 : Random() % spareY;
    int nx = q.left + ox, ny = q.top + oy;
    if (nx < 0 || ny < 0 || nx + iconWidth > screenWidth || ny + iconHeight > screenHeight) {
        nx = p.left;
        ny = p.top;
    }
    MoveWindow(window, nx, ny, iconWidth, iconHeight, FALSE);
    SetWindowPos(window, HWND_BOTTOM, p.left, p.top, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    HWND w = GetWindow(mainWindow, GW_HWNDLAST);
    while (w != 0 && IsRoachWindow(w)) w = GetWindow(w, GW_HWNDPREV);
    if (w != 0) SetWindowPos(window, w, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

int StepRoach(HWND window, RoachData* roach, std::uint16_t count) {
    RoachSlot& p = roachSlots[roach->slot];
    RECT q;
    if (roach->wandering == 1) {
        q = roach->target;
    } else if (!ChooseCover(window, p, &q)) {
        roach->direction = DIRECTION_STILL;  // no cover yet: hold still this step
        return 0;
    }

    int dy = 0, v = 1;
    if (p.top >= q.top && p.bottom <= q.bottom) {
        dy = 0, v = 1;
    } else if (p.top < q.top) {
        dy = Distance(q.top - p.top, 16), v = 0;
    } else {
        dy = -Distance(p.bottom - q.bottom, 16), v = 2;
    }
    int dx = 0, h = 1;
    if (p.left >= q.left && p.right <= q.right) {
        dx = 0, h = 1;
    } else if (p.left < q.left) {
        dx = Distance(q.left - p.left, 20), h = 2;
    } else {
        dx = -Distance(p.right - q.right, 20), h = 0;
    }
    KeepStepInSight(p, dx, h, dy, v);

    RECT old{p.left, p.top, p.right, p.bottom};
    p.left = static_cast<std::int16_t>(p.left + dx);
    p.right = static_cast<std::int16_t>(p.right + dx);
    p.top = static_cast<std::int16_t>(p.top + dy);
    p.bottom = static_cast<std::int16_t>(p.bottom + dy);

    int blocker = FindBlocker(roach, p, count);
    if (blocker < 0) {
        p.blockCount = 0;
    } else {
        p.blockCount = static_cast<std::uint8_t>(p.blockCount + 1);
        if (p.blockCount >= 3 && roach->slot > static_cast<unsigned>(blocker)) p.blockCount = 0;
    }

    bool mayArrive = true;
    if (p.blockCount != 0) {
        roach->direction = DIRECTION_STILL;
        mayArrive = false;
        p.left = old.left, p.top = old.top, p.right = old.right, p.bottom = old.bottom;
    } else {
        roach->direction = static_cast<std::int16_t>(DirectionIndex(h, v));
        Erase(old);
        HDC dc = GetDC(GetDesktopWindow());
        DrawIcon(dc, p.left, p.top, directionIcons[roach->direction]);
        ReleaseDC(GetDesktopWindow(), dc);
    }
    if (!(roach->direction == DIRECTION_STILL && mayArrive)) return 0;
    Arrive(window, p, q);
    return 1;
}

void StepTick(HWND window, HLOCAL handle) {
    RoachData* roach = static_cast<RoachData*>(LocalLock(handle));
    if (roach == nullptr) return;
    KillTimer(window, STEP_TIMER);
    if (roach->running == 0) {
        RoachSlot& s = roachSlots[roach->slot];
        RECT area{s.left, s.top, s.right, s.bottom};
        Erase(area);
        roach->running = 1;
    }
    int arrived = StepRoach(window, roach, roachCount);
    if (arrived == 1) {
        RoachSlot& s = roachSlots[roach->slot];
        s.settled = 1;
        RECT r;
        GetWindowRect(window, &r);
        s.left = r.left, s.top = r.top, s.right = r.right, s.bottom = r.bottom;
        if (wanderInterval != 0) {
            UINT delay = static_cast<UINT>(2000 + static_cast<unsigned>(Random()) % wanderInterval);
            if (SetTimer(window, WANDER_TIMER, delay, 0) == 0) {
                LocalUnlock(handle);
                EndOnTimerFailure(window);
                return;
            }
        }
        if (roach->wandering == 0) UpdateWindow(window);
        roach->running = 0;
        roach->wandering = 0;
    } else if (SetTimer(window, STEP_TIMER, roachSpeed, 0) == 0) {
        LocalUnlock(handle);
        EndOnTimerFailure(window);
        return;
    }
    LocalUnlock(handle);
}
