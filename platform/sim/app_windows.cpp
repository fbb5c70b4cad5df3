#include "platform/sim/app_windows.h"

#include "platform/core/internal.h"

namespace platform::sim {

static LRESULT AppWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND CreateAppWindow(const AppWindowSpec& spec) {
    Context& c = ctx();
    std::string cls = spec.className.empty() ? spec.name : spec.className;
    if (!c.classes.count(upper(cls))) {
        WNDCLASS wc{};
        wc.lpfnWndProc = AppWindowProc;
        wc.lpszClassName = cls.c_str();
        wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
        wc.style = 0x0008;  // double clicks
        if (!RegisterClass(&wc)) return 0;
    }
    DWORD style;
    if (spec.parent)
        style = WS_CHILD | WS_BORDER;
    else
        style = WS_OVERLAPPEDWINDOW & ~(spec.minimizeBox ? 0 : WS_MINIMIZEBOX);
    HWND h = CreateWindow(cls.c_str(), spec.name.c_str(), style, spec.x, spec.y, spec.width,
                          spec.height, spec.parent ? spec.parent : spec.owner, 0, 0, nullptr);
    if (!h) return 0;
    if (spec.topmost) {
        c.get(h).topmost = true;
        Restack(h, HWND_TOP);
    }
    if (spec.iconic)
        ShowWindow(h, SW_SHOWMINNOACTIVE);
    else if (!spec.hidden)
        ShowWindow(h, spec.parent ? SW_SHOWNA : SW_SHOW);
    return h;
}

}  // namespace platform::sim
