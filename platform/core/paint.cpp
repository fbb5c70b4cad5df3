// Update regions, WM_PAINT, device contexts and the few drawing calls the
// program makes.
//
// A device context is a clip region and an origin on the surface that shows
// its window.  Drawing on the desktop's DC lands only where the desktop
// itself can be seen: sprites never paint over a window.  When a DC is let go
// the desktop is told which area changed, so the X11 desktop can push just
// those pixels.
#include "platform/core/canvas.h"
#include "platform/core/internal.h"

namespace platform {

static gfx::Rect WindowArea(HWND hwnd) {
    Context& c = ctx();
    if (hwnd == c.desktopWindow) return {0, 0, c.desktop.screenWidth(), c.desktop.screenHeight()};
    return c.get(hwnd).rect;
}

// The area is in screen coordinates and is cut to the window, so nothing outside it is added. The
// erase flag is only ever raised here: one request with erase makes the next BeginPaint erase
// everything pending, even if later requests ask for none.
void AddUpdate(HWND hwnd, const gfx::Region& screenArea, bool erase) {
    Window* w = ctx().find(hwnd);
    if (!w || screenArea.empty()) return;
    gfx::Region r = screenArea;
    r.intersect(WindowArea(hwnd));
    if (r.empty()) return;
    w->update.add(r);
    if (erase) w->eraseNeeded = true;
}

// Looks at a parent before its children, so the children paint on top of it. The update region is
// left alone, so the same window is found again until BeginPaint or ValidateRect empties it. A
// hidden window also holds back its children.
static bool FindPaint(HWND hwnd, MSG& msg) {
    Context& c = ctx();
    Window& w = c.get(hwnd);
    if (!w.visible) return false;  // a hidden window is not asked to paint
    if (!w.update.empty()) {
        msg = {hwnd, WM_PAINT, 0, 0, c.desktop.now(), {}};
        return true;
    }
    for (HWND k : w.children)
        if (FindPaint(k, msg)) return true;
    return false;
}

// The desktop window comes last: its paint waits as long as any visible window has one pending.
bool TakePaint(MSG& msg) {
    Context& c = ctx();
    for (HWND t : c.topLevel)
        if (FindPaint(t, msg)) return true;
    Window* d = c.find(c.desktopWindow);
    if (d && !d->update.empty()) {
        msg = {c.desktopWindow, WM_PAINT, 0, 0, c.desktop.now(), {}};
        return true;
    }
    return false;
}

// Sends the paint directly, and so skips the wait behind other windows that TakePaint imposes.
void PaintDesktopNow() {
    Context& c = ctx();
    Window* d = c.find(c.desktopWindow);
    if (d && !d->update.empty()) SendMessage(c.desktopWindow, WM_PAINT, 0, 0);
}

// The clip is in screen coordinates, and the origin is the screen position of the DC's point (0,
// 0). The entry stays in the table until ReleaseDcHandle removes it, so each DC made has to be
// released.
HDC MakeDc(HWND hwnd, const gfx::Region& clip, int originX, int originY) {
    Context& c = ctx();
    HDC h = c.newHandle(c.nextDc, 0x10);
    c.dcs[h] = {hwnd, clip, originX, originY};
    return h;
}

DeviceContext* FindDc(HDC hdc) {
    auto& dcs = ctx().dcs;
    auto it = dcs.find(hdc);
    return it == dcs.end() ? nullptr : &it->second;
}

// Empty when the DC is unknown, its window is gone, or its top-level window has no surface to draw
// on; callers must check before drawing.
std::optional<Canvas> CanvasOf(HDC hdc) {
    Context& c = ctx();
    DeviceContext* dc = FindDc(hdc);
    if (!dc || !c.find(dc->hwnd)) return std::nullopt;
    DrawTarget t = c.desktop.target(TopLevelOf(dc->hwnd));
    if (!t.surface) return std::nullopt;
    // Two shifts: ox and oy lead from the DC to the screen, dx and dy from the screen to the
    // surface. With a DC origin of (104, 70) and a surface starting at (100, 50), the DC's (0, 0)
    // lands on the surface at (4, 20).
    Canvas cv{t.surface, dc->clip, -t.originX, -t.originY, dc->originX, dc->originY};
    cv.clip.offset(cv.dx, cv.dy);
    return cv;
}

static void ReleaseDcHandle(HDC hdc) {
    Context& c = ctx();
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return;
    // Reports the whole clip, as nothing records which pixels were drawn. It must come before the
    // erase, which destroys the entry that dc points to.
    if (c.find(dc->hwnd)) c.desktop.flushed(TopLevelOf(dc->hwnd), dc->clip);
    c.dcs.erase(hdc);
}

gfx::Color BrushColor(HBRUSH brush) {
    auto& b = ctx().brushes;
    auto it = b.find(brush);
    return it == b.end() ? gfx::White : it->second;
}

}  // namespace platform

using namespace platform;

// A given rect is in client coordinates. A null one means the whole window, frame included, so the
// next BeginPaint also has the frame redrawn.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return;
    gfx::Rect area = WindowArea(hwnd);
    if (rect) {
        gfx::Rect client = hwnd == c.desktopWindow ? area : ClientRectScreen(*w);
        area = gfx::Rect{rect->left, rect->top, rect->right, rect->bottom}.offset(client.left,
                                                                                  client.top);
    }
    AddUpdate(hwnd, gfx::Region(area), erase);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return;
    if (!rect) {
        w->update.clear();
        return;
    }
    gfx::Rect client = hwnd == c.desktopWindow ? WindowArea(hwnd) : ClientRectScreen(*w);
    w->update.subtract(gfx::Rect{rect->left, rect->top, rect->right, rect->bottom}.offset(
        client.left, client.top));
}

// Sends WM_PAINT at once, without waiting for the message loop. The procedure may destroy windows
// or change the list of children, so the window is looked up again afterwards and the children are
// walked from a copy; one that has gone is skipped by its own lookup.
static void UpdateTree(HWND hwnd) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return;
    if (!w->update.empty()) SendMessage(hwnd, WM_PAINT, 0, 0);
    w = c.find(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) UpdateTree(k);
}

void UpdateWindow(HWND hwnd) {
    UpdateTree(hwnd);
}

HDC GetDC(HWND hwnd) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return 0;
    gfx::Region clip = VisibleRegion(hwnd);
    gfx::Rect client = hwnd == c.desktopWindow ? WindowArea(hwnd) : ClientRectScreen(*w);
    clip.intersect(client);
    return MakeDc(hwnd, clip, client.left, client.top);
}

int ReleaseDC(HWND, HDC hdc) {
    ReleaseDcHandle(hdc);
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return 0;
    gfx::Region area = w->update;
    bool erase = w->eraseNeeded;
    // Cleared before any message goes out, so that an area invalidated while WM_NCPAINT or
    // WM_ERASEBKGND is handled stays pending for the next paint.
    w->update.clear();
    w->eraseNeeded = false;
    bool isDesktop = hwnd == c.desktopWindow;
    gfx::Rect client = isDesktop ? WindowArea(hwnd) : ClientRectScreen(*w);
    gfx::Region visible = VisibleRegion(hwnd);
    area.intersect(visible);
    if (!isDesktop && !area.empty()) {
        gfx::Region nonClient = area;
        nonClient.subtract(client);
        // The frame is redrawn only when the update reaches outside the client area. An icon is
        // let through regardless, since its picture is drawn by the non-client code.
        if (!nonClient.empty() || w->iconic) SendMessage(hwnd, WM_NCPAINT, 0, 0);
    }
    gfx::Region clip = area;
    clip.intersect(client);
    HDC hdc = MakeDc(hwnd, clip, client.left, client.top);
    BOOL erased = FALSE;
    if (erase && !clip.empty()) erased = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) != 0;
    if (ps) {
        // rcPaint is the clip's bounding box in client coordinates: an update at (110, 80) on the
        // screen, in a client area starting at (100, 60), begins at (10, 20).
        gfx::Rect b = clip.bounds().offset(-client.left, -client.top);
        ps->hdc = hdc;
        ps->fErase = !erased;
        ps->rcPaint = {static_cast<int16_t>(b.left), static_cast<int16_t>(b.top),
                       static_cast<int16_t>(b.right), static_cast<int16_t>(b.bottom)};
    }
    return hdc;
}

void EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps) ReleaseDcHandle(ps->hdc);
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    Context& c = ctx();
    const gfx::Icon* picture = IconPicture(icon);
    DeviceContext* dc = FindDc(hdc);
    if (!picture || !dc) return FALSE;
    auto cv = CanvasOf(hdc);
    if (!cv) return FALSE;
    int sx = x + dc->originX, sy = y + dc->originY;
    cv->surface->drawIcon(*picture, sx + cv->dx, sy + cv->dy, cv->clip);
    // The desktop is told of icons drawn on its own DC only, and in screen coordinates, before the
    // shift to the surface.
    if (dc->hwnd == c.desktopWindow) c.desktop.spriteDrawn(icon, *picture, sx, sy);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    auto cv = CanvasOf(hdc);
    if (!cv || !rect) return 0;
    gfx::Rect r =
        gfx::Rect{rect->left, rect->top, rect->right, rect->bottom}.offset(cv->ox, cv->oy);
    cv->surface->fill(r.offset(cv->dx, cv->dy), BrushColor(brush), cv->clip);
    return 1;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    Context& c = ctx();
    HBRUSH h = c.newHandle(c.nextBrush, 0x10);
    // The colour is matched once here, so FillRect only has to look it up.
    c.brushes[h] = gfx::nearestColor(color);
    return h;
}

COLORREF GetSysColor(int index) {
    return index == COLOR_WINDOW ? RGB(255, 255, 255) : RGB(192, 192, 192);
}

// The right and bottom edges are outside, so rectangles side by side share no point: one from 0 to
// 10 holds 0 and 9 but not 10.
BOOL PtInRect(const RECT* rect, POINT pt) {
    return pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}
