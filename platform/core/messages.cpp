// The message core: sent messages run at once; GetMessage returns posted
// and input messages in order, then the quit request, then WM_PAINT for a
// window with something to repaint, then WM_TIMER for a due timer.  When
// nothing is pending it lets the desktop wait (real time) or move its clock
// (simulated time).  Modal loops are just this loop run nested.
#include <cstdlib>

#include "platform/core/internal.h"

namespace platform {

static constexpr UINT CS_DBLCLKS = 0x0008;
static constexpr std::uint32_t kDoubleClickMs = 500;
static constexpr int kDoubleClickSlop = 4;

bool RunModalLoop(const std::function<bool()>& done,
                  const std::function<bool(const MSG&)>& preDispatch) {
    Context& c = ctx();
    ++c.modalDepth;
    bool ok = true;
    while (!done()) {
        MSG msg;
        if (!GetMessage(&msg, 0, 0, 0)) {
            // Hand the quit request on to the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            ok = false;
            break;
        }
        if (preDispatch && preDispatch(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    --c.modalDepth;
    return ok;
}

bool InputAllowed(HWND target) {
    Context& c = ctx();
    if (!c.sysModal.empty()) {
        HWND top = c.sysModal.back();
        if (target != top && !IsDescendant(target, top)) return false;
    }
    if (target == c.desktopWindow) return true;
    for (Window* w = c.find(target); w; w = c.find(w->parent)) {
        if (!w->enabled) return false;
        if (!w->parent) break;
    }
    return c.find(target) != nullptr;
}

static bool WantsDoubleClicks(HWND hwnd) {
    Context& c = ctx();
    if (hwnd == c.desktopWindow) return true;
    Window* w = c.find(hwnd);
    if (!w) return false;
    if (w->iconic) return true;
    auto cls = c.classes.find(w->classKey);
    return cls != c.classes.end() && (cls->second.style & CS_DBLCLKS);
}

// Turns a second press close in time and place into a double click, for
// windows whose class asks for double clicks (the desktop and icons do).
static UINT DoubleClickOf(HWND hwnd, UINT message, LPARAM lParam) {
    Context& c = ctx();
    LastPress& last = c.lastPress;
    std::uint32_t now = c.desktop.now();
    int x = static_cast<std::int16_t>(LOWORD(lParam)),
        y = static_cast<std::int16_t>(HIWORD(lParam));
    bool isDown =
        message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    if (!isDown) return message;
    bool dbl = last.hwnd == hwnd && last.message == message && now - last.time <= kDoubleClickMs &&
               std::abs(x - last.x) <= kDoubleClickSlop &&
               std::abs(y - last.y) <= kDoubleClickSlop && WantsDoubleClicks(hwnd);
    if (dbl) {
        last = {};
        return message + 2;  // WM_xBUTTONDOWN + 2 is WM_xBUTTONDBLCLK
    }
    last = {hwnd, message, now, x, y};
    return message;
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!InputAllowed(hwnd)) return;
    message = DoubleClickOf(hwnd, message, lParam);
    Context& c = ctx();
    c.queue.push_back(
        {hwnd, message, wParam, lParam, c.desktop.now(), c.pointer.value_or(POINT{})});
}

void DispatchPending() {
    Context& c = ctx();
    MSG msg;
    for (;;) {
        if (!c.queue.empty()) {
            msg = c.queue.front();
            c.queue.pop_front();
        } else if (!TakePaint(msg) && !TakeDueTimer(msg)) {
            return;
        }
        DispatchMessage(&msg);
    }
}

}  // namespace platform

using namespace platform;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w) return 0;
    WNDPROC proc = ProcedureOf(w->proc);
    if (!proc) return 0;
    return proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Context& c = ctx();
    if (hwnd && !c.find(hwnd)) return FALSE;
    c.queue.push_back({hwnd, message, wParam, lParam, c.desktop.now(), {}});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Context& c = ctx();
    c.quitPosted = true;
    c.quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
    Context& c = ctx();
    for (;;) {
        if (!c.queue.empty()) {
            *msg = c.queue.front();
            c.queue.pop_front();
            return TRUE;
        }
        if (c.quitPosted || c.ended) {
            c.quitPosted = false;
            *msg = {0, WM_QUIT, static_cast<WPARAM>(c.quitCode), 0, c.desktop.now(), {}};
            return FALSE;
        }
        if (TakePaint(*msg)) return TRUE;
        if (TakeDueTimer(*msg)) return TRUE;
        if (!c.desktop.idle(NextTimerDue())) c.ended = true;
    }
}

BOOL TranslateMessage(const MSG*) {
    // Input already arrives as both WM_KEYDOWN and WM_CHAR.
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    Context& c = ctx();
    LRESULT r = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A window procedure that never called BeginPaint would be asked
        // again and again; the old system validated for it the same way.
        if (Window* w = c.find(msg->hwnd)) {
            w->update.clear();
            w->eraseNeeded = false;
        }
    }
    return r;
}
