// BUTTON controls: push buttons, default push buttons and check boxes.
//
// A click is a press inside the button and a release inside it; moving out
// while held lets the button spring back, and a release outside does nothing.
// Space on a focused button is a click too (pressed on the key going down,
// clicked on its release).  A click tells the parent with
// WM_COMMAND(id, MAKELONG(button, BN_CLICKED)); an auto check box first flips
// its own check mark.  The thick border of the default button goes to
// whichever push button has the focus, as the dialog manager decides.
#include "platform/core/controls.h"
#include "platform/core/dialog_internal.h"
#include "platform/core/internal.h"
#include "platform/gfx/look.h"

namespace platform {

namespace {

constexpr DWORD BS_CHECKBOX = 0x2;
constexpr WPARAM BN_CLICKED = 0;
constexpr WPARAM VK_SPACE = 0x20;

struct ButtonState : WindowExtra {
    bool pressed = false;    // drawn pushed in
    bool mouseHeld = false;  // pressed by the mouse, which it holds until the release
    bool spaceHeld = false;  // pressed by the space bar
    int check = 0;
};

ButtonState* StateOf(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    return w ? dynamic_cast<ButtonState*>(w->extra.get()) : nullptr;
}

bool IsCheckBoxType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

void SetPressed(HWND hwnd, ButtonState& st, bool pressed) {
    if (st.pressed == pressed) return;
    st.pressed = pressed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Click(HWND hwnd) {
    Window& w = ctx().get(hwnd);
    if (ButtonType(hwnd) == BS_AUTOCHECKBOX)
        SendMessage(hwnd, BM_SETCHECK, !StateOf(hwnd)->check, 0);
    SendMessage(w.parent, WM_COMMAND, w.id, MAKELONG(hwnd, BN_CLICKED));
}

bool Inside(HWND hwnd, LPARAM lParam) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT p{static_cast<std::int16_t>(LOWORD(lParam)), static_cast<std::int16_t>(HIWORD(lParam))};
    return PtInRect(&r, p);
}

void Paint(HWND hwnd) {
    PaintControl(hwnd, [&](const Canvas& cv, const gfx::Rect& r) {
        ButtonState* st = StateOf(hwnd);
        Window& w = ctx().get(hwnd);
        if (!st) return;
        bool focused = GetFocus() == hwnd;
        if (IsCheckBoxType(ButtonType(hwnd))) {
            gfx::drawCheckBox(*cv.surface, cv.map(r), w.title, st->check != 0, focused, cv.clip);
            return;
        }
        bool isDefault = DefaultButtonId(w.parent) == w.id;
        gfx::drawButton(*cv.surface, cv.map(r), w.title,
                        {isDefault, st->pressed, focused, w.enabled}, cv.clip);
    });
}

LRESULT Mouse(HWND hwnd, UINT message, LPARAM lParam) {
    ButtonState* st = StateOf(hwnd);
    if (!st) return 0;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        SetFocus(hwnd);
        st->mouseHeld = true;
        CaptureMouse(hwnd);
        SetPressed(hwnd, *st, true);
    } else if (message == WM_MOUSEMOVE && st->mouseHeld) {
        SetPressed(hwnd, *st, Inside(hwnd, lParam));
    } else if (message == WM_LBUTTONUP && st->mouseHeld) {
        // Let go of everything before the parent hears of the click: its
        // answer may well be a message box with a loop of its own.
        st->mouseHeld = false;
        ReleaseMouse(hwnd);
        SetPressed(hwnd, *st, false);
        if (Inside(hwnd, lParam)) Click(hwnd);
    }
    return 0;
}

LRESULT Key(HWND hwnd, UINT message, WPARAM key) {
    ButtonState* st = StateOf(hwnd);
    if (!st || key != VK_SPACE) return 0;
    if (message == WM_KEYDOWN && !st->mouseHeld) {
        st->spaceHeld = true;
        SetPressed(hwnd, *st, true);
    } else if (message == WM_KEYUP && st->spaceHeld) {
        st->spaceHeld = false;
        SetPressed(hwnd, *st, false);
        Click(hwnd);
    }
    return 0;
}

void Focus(HWND hwnd, bool gained) {
    ButtonState* st = StateOf(hwnd);
    if (st && !gained && st->spaceHeld) {
        st->spaceHeld = false;
        SetPressed(hwnd, *st, false);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    DialogFocusChanged(hwnd, gained);
}

}  // namespace

LRESULT ButtonControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            ctx().get(hwnd).extra = std::make_unique<ButtonState>();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws the whole control
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
            return Mouse(hwnd, message, lParam);
        case WM_KEYDOWN:
        case WM_KEYUP:
            return Key(hwnd, message, wParam);
        case WM_SETFOCUS:
            Focus(hwnd, true);
            return 0;
        case WM_KILLFOCUS:
            Focus(hwnd, false);
            return 0;
        case BM_GETCHECK:
            return StateOf(hwnd) ? StateOf(hwnd)->check : 0;
        case BM_SETCHECK:
            if (ButtonState* st = StateOf(hwnd); st && IsCheckBoxType(ButtonType(hwnd))) {
                st->check = wParam ? 1 : 0;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform
