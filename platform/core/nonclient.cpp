// The parts of a window outside its client area: frames, captions and the
// boxes on them, drawn with the Windows 3.x look; icons for minimized
// windows; and what a press on those parts does.
#include "platform/core/nonclient.h"

#include "platform/core/canvas.h"
#include "platform/core/internal.h"
#include "platform/gfx/look.h"

namespace platform {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so it is compared whole: WS_BORDER alone gives
// a border without a caption, and WS_DLGFRAME alone a dialog frame. A child gets no sizing frame
// and no minimize or maximize box, whatever its style says.
static gfx::FrameLook LookOfStyle(DWORD style, bool dialogClass, bool child) {
    gfx::FrameLook look;
    look.caption = (style & WS_CAPTION) == WS_CAPTION;
    look.thick = !child && (style & WS_THICKFRAME);
    // DS_MODALFRAME counts only for the dialog class, because the low style bits mean something
    // different in each window class.
    look.dialogFrame =
        (dialogClass && (style & DS_MODALFRAME)) || ((style & WS_CAPTION) == WS_DLGFRAME);
    look.border = (style & WS_BORDER) != 0;
    look.sysMenuBox = look.caption && (style & WS_SYSMENU);
    look.minBox = !child && look.caption && (style & WS_MINIMIZEBOX);
    look.maxBox = !child && look.caption && (style & WS_MAXIMIZEBOX);
    return look;
}

static bool IsDialogClass(const Window& w) {
    return w.className == "#32770";
}

static gfx::FrameLook LookOf(const Window& w) {
    gfx::FrameLook look = LookOfStyle(w.style, IsDialogClass(w), w.parent != 0);
    look.title = w.title;
    Context& c = ctx();
    // A child looks active along with its top-level window. The newest system modal window looks
    // active even when activeWindow names another.
    look.active = c.activeWindow == TopLevelOf(w.handle) ||
                  (!c.sysModal.empty() && c.sysModal.back() == w.handle);
    return look;
}

// The result is in the same coordinates as r. An icon has no client area and yields an empty
// rectangle at its corner.
gfx::Rect ClientFromWindow(const Window& w, const gfx::Rect& r) {
    if (w.iconic) return {r.left, r.top, r.left, r.top};
    gfx::FrameMetrics m = gfx::frameMetrics(LookOf(w));
    return {r.left + m.left, r.top + m.top, r.right - m.right, r.bottom - m.bottom};
}

// Undoes ClientFromWindow, but only for a top-level window of the dialog class: that is what the
// fixed true and false say. Another class may have a different frame for the same style.
gfx::Rect OuterFromClient(DWORD style, const gfx::Rect& client) {
    gfx::FrameMetrics m = gfx::frameMetrics(LookOfStyle(style, true, false));
    return {client.left - m.left, client.top - m.top, client.right + m.right,
            client.bottom + m.bottom};
}

// The picture an icon shows when its class has none: a tiny window.
static void DrawPlainIcon(const Canvas& cv, const gfx::Rect& r) {
    // For a 32 by 32 icon at the origin this box runs from (2, 4) to (30, 28), with a caption
    // stripe 5 pixels high inside its outline.
    gfx::Rect box{r.left + 2, r.top + 4, r.right - 2, r.bottom - 4};
    cv.surface->fill(cv.map(box), gfx::White, cv.clip);
    cv.surface->frame(cv.map(box), gfx::Black, cv.clip);
    cv.surface->fill(cv.map({box.left + 1, box.top + 1, box.right - 1, box.top + 6}), gfx::DarkBlue,
                     cv.clip);
}

static void PaintIcon(HWND hwnd, Window& w) {
    Context& c = ctx();
    gfx::Region clip = VisibleRegion(hwnd);
    HDC hdc = MakeDc(hwnd, clip, w.rect.left, w.rect.top);
    if (auto cv = CanvasOf(hdc)) {
        std::uint8_t fill = c.desktop.desktopFill();
        // The desktop's fill goes down first, so the transparent parts of the picture show
        // background and not stale pixels. The clip's rectangles are already in surface
        // coordinates and need no mapping.
        for (const gfx::Rect& r : cv->clip.rects())
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) cv->surface->set(x, y, fill);
        auto cls = c.classes.find(w.classKey);
        const gfx::Icon* pic = cls != c.classes.end() ? IconPicture(cls->second.icon) : nullptr;
        if (pic)
            cv->surface->drawIcon(*pic, w.rect.left + cv->dx, w.rect.top + cv->dy, cv->clip);
        else
            DrawPlainIcon(*cv, w.rect);
    }
    ReleaseDC(hwnd, hdc);
}

void PaintNonClient(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    if (!w) return;
    if (w->iconic) {
        PaintIcon(hwnd, *w);
        return;
    }
    gfx::Region clip = VisibleRegion(hwnd);
    // Taking the client area out of the clip keeps the frame's drawing from wiping what the
    // program has painted inside.
    clip.subtract(ClientRectScreen(*w));
    if (clip.empty()) return;
    HDC hdc = MakeDc(hwnd, clip, w->rect.left, w->rect.top);
    if (auto cv = CanvasOf(hdc))
        gfx::drawWindowFrame(*cv->surface, cv->map(w->rect), LookOf(*w), cv->clip);
    ReleaseDC(hwnd, hdc);
}

// Takes screen coordinates and narrows down in order: client area, then caption bar, then the
// boxes on the bar. What lies in none of them is Border. An icon has no parts and gives None.
NonClientPart NonClientHit(HWND hwnd, int x, int y) {
    Window* w = ctx().find(hwnd);
    if (!w || w->iconic || !w->rect.contains(x, y)) return NonClientPart::None;
    gfx::Rect client = ClientRectScreen(*w);
    if (client.contains(x, y)) return NonClientPart::Client;
    gfx::FrameLook look = LookOf(*w);
    gfx::FrameMetrics m = gfx::frameMetrics(look);
    if (!look.caption) return NonClientPart::Border;
    // Measured upwards from the bottom of the top frame, so any frame above the caption still
    // counts as Border.
    gfx::Rect bar{w->rect.left + m.left, w->rect.top + m.top - gfx::kCaptionHeight,
                  w->rect.right - m.right, w->rect.top + m.top};
    if (!bar.contains(x, y)) return NonClientPart::Border;
    if (look.sysMenuBox && x < bar.left + gfx::kCaptionBox) return NonClientPart::SysMenu;
    int right = bar.right;
    if (look.maxBox) {
        if (x >= right - gfx::kCaptionBox) return NonClientPart::MaxBox;
        // The minimize box sits left of the maximize box, or takes the right end when there is
        // none.
        right -= gfx::kCaptionBox;
    }
    if (look.minBox && x >= right - gfx::kCaptionBox) return NonClientPart::MinBox;
    return NonClientPart::Caption;
}

// Acts on the press itself, and only for the three boxes. Minimize and maximize are sent as
// WM_SYSCOMMAND, so the window's own procedure sees them first.
LRESULT NonClientButtonDown(HWND hwnd, int x, int y) {
    Window* w = ctx().find(hwnd);
    if (!w) return 0;
    switch (NonClientHit(hwnd, x, y)) {
        case NonClientPart::SysMenu: {
            gfx::Rect client = ClientRectScreen(*w);
            TrackSystemMenu(hwnd, w->rect.left + 4, client.top);
            break;
        }
        case NonClientPart::MinBox:
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            break;
        case NonClientPart::MaxBox:
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace platform
