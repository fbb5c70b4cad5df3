// The dialog window's own procedure (what Windows called DefDlgProc) and the
// dialog keyboard.
//
// Every message goes to the program's dialog procedure first; when that
// returns FALSE the dialog manager's default handling applies: a white
// background, Close turned into IDCANCEL, the focus handed back to the control
// that had it.  The keyboard is filtered in the dialog's modal loop before the
// focused control sees it, as IsDialogMessage did: Tab and Shift+Tab walk the
// WS_TABSTOP controls in creation order, Enter sends the default button's id
// and Esc sends IDCANCEL.  A push button with the focus is the default button
// for as long as it has it, so Enter presses the button a person sees marked.
#include <algorithm>

#include "platform/core/controls.h"
#include "platform/core/dialog_class.h"
#include "platform/core/dialog_internal.h"
#include "platform/core/internal.h"

namespace platform {

namespace {

constexpr WPARAM BN_CLICKED = 0;

bool TakesTabStop(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    return w && (w->style & WS_TABSTOP) && w->visible && w->enabled;
}

std::vector<HWND> TabStops(HWND dlg) {
    std::vector<HWND> stops;
    if (DialogState* st = DialogStateOf(dlg))
        for (HWND h : st->controls)
            if (TakesTabStop(h)) stops.push_back(h);
    return stops;
}

void MoveFocus(HWND dlg, int step) {
    std::vector<HWND> stops = TabStops(dlg);
    if (stops.empty()) return;
    HWND focus = GetFocus();
    auto it = std::find_if(stops.begin(), stops.end(),
                           [&](HWND h) { return h == focus || IsDescendant(focus, h); });
    int n = static_cast<int>(stops.size());
    int next = step > 0 ? 0 : n - 1;
    if (it != stops.end()) next = (static_cast<int>(it - stops.begin()) + step + n) % n;
    SetFocus(stops[next]);
}

void SendCommand(HWND dlg, WORD id) {
    SendMessage(dlg, WM_COMMAND, id, MAKELONG(GetDlgItem(dlg, id), BN_CLICKED));
}

void EraseBackground(HWND dlg, HDC hdc) {
    RECT r;
    GetClientRect(dlg, &r);
    if (auto cv = CanvasOf(hdc)) {
        gfx::Rect area = gfx::Rect{r.left, r.top, r.right, r.bottom}.offset(cv->ox, cv->oy);
        cv->surface->fill(cv->map(area), gfx::White, cv->clip);
    }
}

// The dialog itself got the focus (a box it owned has gone, say): the focus
// belongs on one of its controls.
void RestoreFocus(HWND dlg) {
    DialogState* st = DialogStateOf(dlg);
    HWND target = st && IsDescendant(st->lastFocus, dlg) ? st->lastFocus : FirstTabStop(dlg);
    if (target) SetFocus(target);
}

LRESULT DefaultHandling(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            EraseBackground(dlg, static_cast<HDC>(wParam));
            return 1;
        case WM_CLOSE:
            PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
            return 0;
        case WM_SETFOCUS:
            RestoreFocus(dlg);
            return 0;
    }
    return DefWindowProc(dlg, message, wParam, lParam);
}

}  // namespace

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* st = DialogStateOf(hwnd);
    if (st && st->proc) {
        BOOL handled = st->proc(hwnd, message, wParam, lParam);
        if (handled || !ctx().find(hwnd)) return handled;
    }
    return DefaultHandling(hwnd, message, wParam, lParam);
}

HWND FirstTabStop(HWND dlg) {
    std::vector<HWND> stops = TabStops(dlg);
    return stops.empty() ? 0 : stops.front();
}

WORD DefaultButtonId(HWND dlg) {
    HWND focus = GetFocus();
    if (focus && GetParent(focus) == dlg && IsPushButton(focus)) return ctx().get(focus).id;
    DialogState* st = DialogStateOf(dlg);
    return st ? st->defaultId : static_cast<WORD>(IDOK);
}

void DialogFocusChanged(HWND control, bool gained) {
    HWND dlg = GetParent(control);
    DialogState* st = DialogStateOf(dlg);
    if (!st) return;
    if (gained) st->lastFocus = control;
    // Which push button wears the default border may have changed.
    for (HWND h : st->controls)
        if (IsPushButton(h)) InvalidateRect(h, nullptr, FALSE);
}

bool DialogKeyboard(HWND dlg, const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR) return false;
    if (msg.hwnd != dlg && !IsDescendant(msg.hwnd, dlg)) return false;
    if (msg.message == WM_CHAR)  // the characters of the keys handled below
        return msg.wParam == '\r' || msg.wParam == '\t' || msg.wParam == 0x1B;
    switch (msg.wParam) {
        case VK_TAB:
            MoveFocus(dlg, ctx().shiftDown ? -1 : 1);
            return true;
        case VK_RETURN:
            SendCommand(dlg, DefaultButtonId(dlg));
            return true;
        case VK_ESCAPE:
            SendCommand(dlg, IDCANCEL);
            return true;
    }
    return false;
}

}  // namespace platform
