/*
 * Turns a plan into a window: registers the class unless its upper-cased name is already known,
 * creates the window unshown, then applies topmost and the show state.
 */
#include "platform/sim/app_windows.h"

#include "platform/core/internal.h"

namespace platform::sim {

static LRESULT AppWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND CreateAppWindow(const AppWindowPlan& plan) {
    Context& c = ctx();
    std::string cls = plan.className.empty() ? plan.name : plan.className;
    if (!c.classes.count(upper(cls))) {
        WNDCLASS wc{};
        wc.lpfnWndProc = AppWindowProc;
        wc.lpszClassName = cls.c_str();
        wc.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
        wc.style = 0x0008;  // double clicks
        if (!RegisterClass(&wc)) return 0;
    }
    // With minimizeBox set the mask is ~0, which keeps every style bit. The owner counts only when
    // there is no parent.
    DWORD style;
    if (plan.parent)
        style = WS_CHILD | WS_BORDER;
    else
        style = WS_OVERLAPPEDWINDOW & ~(plan.minimizeBox ? 0 : WS_MINIMIZEBOX);
    HWND h = CreateWindow(cls.c_str(), plan.name.c_str(), style, plan.x, plan.y, plan.width,
                          plan.height, plan.parent ? plan.parent : plan.owner, 0, 0, nullptr);
    if (!h) return 0;
    if (plan.topmost) {
        c.get(h).topmost = true;
        Restack(h, HWND_TOP);
    }
    // Iconic wins over hidden; a window that is only hidden gets no ShowWindow call and stays
    // unseen, since neither style has WS_VISIBLE.
    if (plan.iconic)
        ShowWindow(h, SW_SHOWMINNOACTIVE);
    else if (!plan.hidden)
        ShowWindow(h, plan.parent ? SW_SHOWNA : SW_SHOW);
    return h;
}

}  // namespace platform::sim
