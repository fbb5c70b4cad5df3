// Registration of the control classes, and what the controls have in common:
// erasing to the dialog's white background, telling their kinds apart, and
// holding the mouse from a press to its release.
#include "platform/core/controls.h"

#include "platform/core/internal.h"

namespace platform {

void RegisterControlClasses() {
    static constexpr struct {
        const char* name;
        WNDPROC proc;
    } kClasses[] = {
        {"STATIC", StaticControlProc},
        {"EDIT", EditControlProc},
        {"BUTTON", ButtonControlProc},
        {"SCROLLBAR", ScrollBarControlProc},
    };
    for (const auto& k : kClasses) {
        if (ctx().classes.count(k.name)) continue;
        WNDCLASS wc{};
        wc.lpfnWndProc = k.proc;
        wc.lpszClassName = k.name;
        RegisterClass(&wc);
    }
}

void PaintControl(HWND hwnd, const std::function<void(const Canvas&, const gfx::Rect&)>& draw) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    Window* w = ctx().find(hwnd);
    if (auto cv = CanvasOf(hdc); cv && w) {
        gfx::Rect client = ClientRectScreen(*w);
        cv->surface->fill(cv->map(client), gfx::White, cv->clip);
        draw(*cv, client);
    }
    EndPaint(hwnd, &ps);
}

bool IsControl(HWND hwnd, const char* className) {
    Window* w = ctx().find(hwnd);
    return w && w->parent && w->classKey == className;
}

DWORD ButtonType(HWND button) {
    Window* w = ctx().find(button);
    return w ? (w->style & 0x0F) : 0;
}

bool IsPushButton(HWND hwnd) {
    if (!IsControl(hwnd, "BUTTON")) return false;
    DWORD type = ButtonType(hwnd);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

void CaptureMouse(HWND hwnd) {
    ctx().captureWindow = hwnd;
}

void ReleaseMouse(HWND hwnd) {
    Context& c = ctx();
    if (c.captureWindow == hwnd) c.captureWindow = 0;
}

}  // namespace platform
