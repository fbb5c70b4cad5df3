// STATIC controls: text (SS_LEFT, SS_CENTER, SS_RIGHT) word-wrapped inside the
// control and cut off at its bottom edge, a black frame or rectangle, or an
// icon.  An SS_ICON control takes the icon's own size when it is created, and
// its text names the icon among the program's resources.
#include "platform/core/controls.h"
#include "platform/core/internal.h"
#include "platform/gfx/text.h"

namespace platform {

namespace {

constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_BLACKRECT = 0x4;

DWORD StaticType(const Window& w) {
    return w.style & 0x0F;
}

void DrawText(const Canvas& cv, const gfx::Rect& r, const std::string& text, DWORD type) {
    const gfx::Font& font = gfx::systemFont();
    gfx::Region clip = cv.clip;
    clip.intersect(cv.map(r));
    int top = r.top;
    for (const std::string& line : gfx::wrapText(font, text, r.width())) {
        int width = font.textWidth(gfx::stripMnemonic(line));
        int x = r.left;
        if (type == SS_CENTER) x += (r.width() - width) / 2;
        if (type == SS_RIGHT) x = r.right - width;
        gfx::drawTextMnemonic(*cv.surface, font, x + cv.dx, top + cv.dy, line, gfx::Black, clip);
        top += font.lineHeight();
        if (top >= r.bottom) break;
    }
}

void Paint(HWND hwnd) {
    PaintControl(hwnd, [&](const Canvas& cv, const gfx::Rect& r) {
        Window& w = ctx().get(hwnd);
        switch (StaticType(w)) {
            case SS_ICON:
                if (const gfx::Icon* icon = IconPicture(IconHandle(w.title)))
                    cv.surface->drawIcon(*icon, r.left + cv.dx, r.top + cv.dy, cv.clip);
                break;
            case SS_BLACKFRAME:
                cv.surface->frame(cv.map(r), gfx::Black, cv.clip);
                break;
            case SS_BLACKRECT:
                cv.surface->fill(cv.map(r), gfx::Black, cv.clip);
                break;
            default:
                DrawText(cv, r, w.title, StaticType(w));
                break;
        }
    });
}

// An icon control is as big as its icon, whatever the template said.
void FitIcon(HWND hwnd) {
    Window& w = ctx().get(hwnd);
    if (StaticType(w) != SS_ICON) return;
    const gfx::Icon* icon = IconPicture(IconHandle(w.title));
    int cx = icon ? icon->width : GetSystemMetrics(SM_CXICON);
    int cy = icon ? icon->height : GetSystemMetrics(SM_CYICON);
    SetWindowPos(hwnd, 0, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT StaticControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            FitIcon(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws the whole control
        case WM_PAINT:
            Paint(hwnd);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform
