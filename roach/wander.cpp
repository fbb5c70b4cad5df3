// Wandering: now and then a hidden roach leaves its cover for an open spot
// at an edge of the screen (of a monitor, where the screen's edge lies where
// no monitor shows).  Each WANDER_TIMER tick is a lottery over the
// colony; the winner picks an edge and a spot there, checks that no window
// hides the spot, and sets off from the side of its cover that faces it.
#include "colony/random.h"
#include "colony/state.h"
#include "roach/roach.h"

enum Edge { BOTTOM, LEFT, RIGHT, TOP };

static Edge EdgeOf(int e) {
    if (e <= 2) return BOTTOM;
    if (e == 3) return LEFT;
    if (e == 4) return RIGHT;
    return TOP;
}

// A spot one pixel wider and taller than a roach, against the given edge.
static RECT PickSpot(Edge edge) {
    RECT spot;
    int draw = Random();
    switch (edge) {
        case BOTTOM:
            spot.left = static_cast<std::int16_t>(draw % (screenWidth - iconWidth));
            spot.top = static_cast<std::int16_t>(screenHeight - iconHeight - 1);
            spot.right = static_cast<std::int16_t>(spot.left + iconWidth + 1);
            spot.bottom = screenHeight;
            break;
        case LEFT:
            spot.left = 0;
            spot.top = static_cast<std::int16_t>(draw % (screenHeight - iconHeight));
            spot.right = static_cast<std::int16_t>(iconWidth + 1);
            spot.bottom = static_cast<std::int16_t>(spot.top + iconHeight + 1);
            break;
        case RIGHT:
            spot.left = static_cast<std::int16_t>(screenWidth - iconWidth - 1);
            spot.top = static_cast<std::int16_t>(draw % (screenHeight - iconHeight));
            spot.right = screenWidth;
            spot.bottom = static_cast<std::int16_t>(spot.top + iconHeight + 1);
            break;
        case TOP:
            spot.left = static_cast<std::int16_t>(draw % (screenWidth - iconWidth));
            spot.top = 0;
            spot.right = static_cast<std::int16_t>(spot.left + iconWidth + 1);
            spot.bottom = static_cast<std::int16_t>(iconHeight + 1);
            break;
    }
    return spot;
}

static POINT CentreOf(int left, int top, int right, int bottom) {
    return {static_cast<std::int16_t>(static_cast<std::int16_t>(left + right) / 2),
            static_cast<std::int16_t>(static_cast<std::int16_t>(top + bottom) / 2)};
}

// A spot is hidden by a window bigger than a roach both ways that is
// neither an icon nor the desktop.
static bool IsSpotCovered(const RECT& spot) {
    HWND w = WindowFromPoint(CentreOf(spot.left, spot.top, spot.right, spot.bottom));
    if (w == 0 || IsIconic(w) || w == desktopWindow) return false;
    RECT r;
    GetWindowRect(w, &r);
    return r.right - r.left > iconWidth && r.bottom - r.top > iconHeight;
}

HWND TopWindowFromPoint(POINT point, HWND desktop) {
    HWND w = WindowFromPoint(point);
    if (w == 0) return 0;
    HWND a = 0;
    HWND p = GetParent(w);
    while (p != 0) {
        a = p;
        p = GetParent(a);
        if (p == desktop) break;
    }
    if (a == 0) return w;
    RECT r;
    GetWindowRect(a, &r);
    return PtInRect(&r, point) ? a : w;
}

// Where the roach starts: the side of its cover that faces the spot.
void PlaceWanderStart(RoachSlot& s, const RECT& target, const RECT& r, int edgeDraw) {
    Edge edge = EdgeOf(edgeDraw);
    if (target.right < r.left)
        s.left = r.left;
    else if (target.left > r.right)
        s.left = static_cast<std::int16_t>(r.right - iconWidth);
    else if (edge == BOTTOM || edge == TOP)
        s.left = target.left;
    else if (edge == LEFT)
        s.left = r.left;
    else
        s.left = static_cast<std::int16_t>(r.right - iconWidth);

    if (target.bottom < r.top)
        s.top = r.top;
    else if (target.top > r.bottom)
        s.top = static_cast<std::int16_t>(r.bottom - iconHeight);
    else if (edge == BOTTOM)
        s.top = static_cast<std::int16_t>(r.bottom - iconHeight);
    else if (edge == LEFT || edge == RIGHT)
        s.top = target.top;
    else
        s.top = r.top;

    s.right = static_cast<std::int16_t>(s.left + iconWidth);
    s.bottom = static_cast<std::int16_t>(s.top + iconHeight);
}

void WanderTick(HWND window, HLOCAL handle) {
    RoachData* roach = static_cast<RoachData*>(LocalLock(handle));
    if (roach == nullptr) return;
    std::uint16_t lottery = static_cast<std::uint16_t>(static_cast<unsigned>(Random()) %
                                                       static_cast<std::uint16_t>(roachCount + 1));
    if (lottery != roach->slot) {
        LocalUnlock(handle);
        return;
    }
    int edgeDraw = Random() % 6;
    roach->target = PickSpot(EdgeOf(edgeDraw));
    MoveOutOfDeadArea(&roach->target);
    if (IsSpotCovered(roach->target)) {
        LocalUnlock(handle);
        return;
    }
    RoachSlot& s = roachSlots[roach->slot];
    HWND cover = TopWindowFromPoint(CentreOf(s.left, s.top, s.right, s.bottom), desktopWindow);
    if (cover == 0) {
        LocalUnlock(handle);
        return;
    }
    SetWindowPos(window, 0, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    roach->wandering = 1;
    KillTimer(window, WANDER_TIMER);
    RECT r;
    GetWindowRect(cover, &r);
    PlaceWanderStart(s, roach->target, r, edgeDraw);
    MoveSlotOutOfDeadArea(s);
    if (SetTimer(window, STEP_TIMER, 0, 0) == 0) {
        LocalUnlock(handle);
        EndOnTimerFailure(window);
        return;
    }
    s.settled = 0;
    LocalUnlock(handle);
}
