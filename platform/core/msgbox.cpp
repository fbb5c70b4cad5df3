// MessageBox: a small modal window of the layer with a caption, an icon,
// wrapped text and an OK (and Cancel) button, answered by a click, Enter or
// Esc.  It runs its own loop, so timers and paints go on flowing while it is
// up; with MB_SYSTEMMODAL nothing else takes input until it is answered.
#include "platform/core/msgbox.h"

#include <algorithm>

#include "platform/core/canvas.h"
#include "platform/core/dialog_class.h"
#include "platform/core/internal.h"
#include "platform/gfx/look.h"
#include "platform/gfx/text.h"

namespace platform {

namespace {

// Paint, ButtonRect and MessageBox all lay out from these pixel sizes, so a change here moves the
// drawing, the hit areas and the computed window size together.
constexpr int kMargin = 12;
constexpr int kButtonW = 64, kButtonH = 24, kButtonGap = 12;

// Owned by the window through its extra slot, while box points at the OpenBox on MessageBox's
// stack. The pointer holds because MessageBox destroys the window before that OpenBox goes out of
// scope.
struct BoxState : WindowExtra {
    OpenBox* box = nullptr;
    std::vector<std::string> lines;
    bool hasCancel = false;
    int pressed = 0;  // button id held down, 0 for none
};

// Null when the window is gone or its extra is not a BoxState. Messages sent from within
// CreateWindow meet that case, since MessageBox attaches the state only afterwards.
BoxState* StateOf(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    return w ? dynamic_cast<BoxState*>(w->extra.get()) : nullptr;
}

// The icon kind is one value in bits 4 to 7 of the style, not a set of flags, so the four bits are
// compared whole. Other values get neither a picture nor room for one.
bool HasIcon(UINT style) {
    return (style & 0xF0) == MB_ICONHAND || (style & 0xF0) == MB_ICONINFORMATION;
}

// In screen coordinates, and used for both painting and hit testing so the two agree. The row of
// buttons is centred: OK and Cancel take 2 * 64 + 12 = 140 pixels, so in a client area 200 wide OK
// starts at 30 and Cancel at 30 + 76 = 106. The window must already have its BoxState.
gfx::Rect ButtonRect(HWND hwnd, int id) {
    BoxState* st = StateOf(hwnd);
    gfx::Rect client = ClientRectScreen(ctx().get(hwnd));
    int count = st->hasCancel ? 2 : 1;
    int total = count * kButtonW + (count - 1) * kButtonGap;
    int left =
        client.left + (client.width() - total) / 2 + (id == IDCANCEL ? kButtonW + kButtonGap : 0);
    int top = client.bottom - kMargin - kButtonH;
    return {left, top, left + kButtonW, top + kButtonH};
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    BoxState* st = StateOf(hwnd);
    auto cv = CanvasOf(hdc);
    if (st && cv) {
        gfx::Rect client = ClientRectScreen(ctx().get(hwnd));
        cv->surface->fill(cv->map(client), gfx::White, cv->clip);
        int textLeft = client.left + kMargin;
        UINT icon = st->box->style & 0xF0;
        if (HasIcon(st->box->style)) {
            const gfx::Icon& pic = icon == MB_ICONHAND ? gfx::stopIcon() : gfx::informationIcon();
            cv->surface->drawIcon(pic, client.left + kMargin + cv->dx,
                                  client.top + kMargin + cv->dy, cv->clip);
            // The same room that MessageBox reserves as iconRoom when it wraps the text.
            textLeft += 32 + kMargin;
        }
        const gfx::Font& font = gfx::systemFont();
        int textTop = client.top + kMargin;
        if (HasIcon(st->box->style) && st->lines.size() == 1)
            textTop += (32 - font.lineHeight()) / 2;
        for (const std::string& line : st->lines) {
            gfx::drawText(*cv->surface, font, textLeft + cv->dx, textTop + cv->dy, line, gfx::Black,
                          cv->clip);
            textTop += font.lineHeight();
        }
        bool focusOk = true;
        gfx::drawButton(*cv->surface, cv->map(ButtonRect(hwnd, IDOK)), "OK",
                        {true, st->pressed == IDOK, focusOk, true}, cv->clip);
        if (st->hasCancel)
            gfx::drawButton(*cv->surface, cv->map(ButtonRect(hwnd, IDCANCEL)), "Cancel",
                            {false, st->pressed == IDCANCEL, false, true}, cv->clip);
    }
    // Stands outside the test above because the DC from BeginPaint must be given back even when
    // nothing could be drawn.
    EndPaint(hwnd, &ps);
}

// Clicks, keys, WM_CLOSE and AnswerTopBox all end here. The first answer wins, as done turns later
// ones away. The window stays up until MessageBox's loop sees done.
void Answer(HWND hwnd, int id) {
    BoxState* st = StateOf(hwnd);
    if (!st || st->box->done) return;
    if (id == IDCANCEL && !st->hasCancel) id = IDOK;  // Esc on a box with OK alone means OK
    st->box->result = id;
    st->box->done = true;
    PostMessage(hwnd, WM_NULL, 0, 0);  // wakes the box's loop, wherever the answer came from
}

// lParam packs two signed 16-bit client coordinates. Without the casts a point 5 pixels left of
// the client area would read as 65531 instead of -5.
int ButtonAt(HWND hwnd, LPARAM lParam) {
    gfx::Rect client = ClientRectScreen(ctx().get(hwnd));
    int x = static_cast<std::int16_t>(LOWORD(lParam)) + client.left;
    int y = static_cast<std::int16_t>(HIWORD(lParam)) + client.top;
    if (ButtonRect(hwnd, IDOK).contains(x, y)) return IDOK;
    BoxState* st = StateOf(hwnd);
    if (st && st->hasCancel && ButtonRect(hwnd, IDCANCEL).contains(x, y)) return IDCANCEL;
    return 0;
}

}  // namespace

// Message boxes share the dialog class; its procedure hands their messages here.
LRESULT MessageBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    BoxState* st = StateOf(hwnd);
    switch (message) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
            // Remembers the button the press began on. A release counts only over that same
            // button, so sliding off it before letting go takes the click back.
            if (st) st->pressed = ButtonAt(hwnd, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP: {
            int id = ButtonAt(hwnd, lParam);
            // The test of id itself matters: a press and a release that both miss the buttons
            // would otherwise match as 0 == 0.
            if (st && id && id == st->pressed) Answer(hwnd, id);
            if (st) st->pressed = 0;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) Answer(hwnd, IDOK);
            if (wParam == VK_ESCAPE) Answer(hwnd, IDCANCEL);
            return 0;
        case WM_CHAR:
            if (wParam == ' ') Answer(hwnd, IDOK);
            return 0;
        case WM_CLOSE:
            // Closing only answers the box; MessageBox destroys the window once its loop has
            // ended.
            Answer(hwnd, IDCANCEL);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Boxes can nest, and each new one is pushed at the back of openBoxes, so the back is the topmost.
// The answer is only recorded here; the MessageBox call returns later, when its loop notices.
bool AnswerTopBox(bool ok) {
    Context& c = ctx();
    if (c.openBoxes.empty()) return false;
    Answer(c.openBoxes.back()->hwnd, ok ? IDOK : IDCANCEL);
    return true;
}

}  // namespace platform

using namespace platform;

// Blocks the caller while messages go on being dispatched, so windows may vanish meanwhile; that
// is why handles kept across the loop are looked up again after it. Returns the chosen button's
// id, or 0 when the window could not be created.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    Context& c = ctx();
    RegisterDialogClass();
    OpenBox box{0, caption ? caption : "Error", text ? text : "", style, 0, false};
    const gfx::Font& font = gfx::systemFont();
    // Centred on the monitor its owner is on: the screen's centre may lie
    // between monitors, or where none shows.
    const gfx::Rect monitor = MonitorOf(owner);
    const int sw = monitor.width();
    int iconRoom = HasIcon(style) ? 32 + kMargin : 0;
    // Lines may use five eighths of the monitor less the icon and margins: 640 pixels with an icon
    // give 400 - 44 - 24 = 332. The floor of 120 keeps a narrow monitor from squeezing the text to
    // nothing.
    auto lines = gfx::wrapText(font, box.text, std::max(120, sw * 5 / 8 - iconRoom - 2 * kMargin));
    int textW = 0;
    for (const auto& l : lines) textW = std::max(textW, font.textWidth(l));
    bool hasCancel = (style & 0x0F) == MB_OKCANCEL;
    int buttonsW = hasCancel ? 2 * kButtonW + kButtonGap : kButtonW;
    int clientW = std::max(
        {textW + iconRoom + 2 * kMargin, buttonsW + 2 * kMargin, font.textWidth(box.caption) + 60});
    int textH = static_cast<int>(lines.size()) * font.lineHeight();
    // The three margins lie above the text, between text and buttons, and below the buttons. One
    // 16 pixel line beside an icon gives 32 + 36 + 24 = 92.
    int clientH = std::max(textH, iconRoom ? 32 : 0) + 3 * kMargin + kButtonH;
    DWORD wstyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    gfx::Rect outer = OuterFromClient(wstyle, {0, 0, clientW, clientH});
    int w = outer.width(), h = outer.height();
    const gfx::Rect place = CentredOn(monitor, w, h);
    HWND hwnd = CreateWindow(kDialogClass, box.caption.c_str(), wstyle, place.left, place.top, w, h,
                             owner, 0, 0, nullptr);
    if (!hwnd) return 0;
    auto state = std::make_unique<BoxState>();
    state->box = &box;
    state->lines = lines;
    state->hasCancel = hasCancel;
    // Attached before ShowWindow, so the first paint finds its lines and buttons.
    c.get(hwnd).extra = std::move(state);
    box.hwnd = hwnd;
    HWND ownerTop = c.find(owner) ? TopLevelOf(owner) : 0;
    // Only an owner that is enabled now gets disabled, and only then is it enabled again at the
    // end. A second box on the same owner thus leaves it disabled for the first.
    bool disabledOwner = ownerTop && IsWindowEnabled(ownerTop) && ownerTop != c.desktopWindow;
    if (disabledOwner) EnableWindow(ownerTop, FALSE);
    if (style & MB_SYSTEMMODAL) c.sysModal.push_back(hwnd);
    c.openBoxes.push_back(&box);
    c.sink().boxOpened(box.caption, box.text, style);
    ShowWindow(hwnd, SW_SHOW);
    HWND oldFocus = GetFocus();
    SetFocus(hwnd);
    // Also ends when something else destroys the window; done is then still false and the result
    // is filled in below.
    RunModalLoop([&] { return box.done || !c.find(hwnd); });
    std::erase(c.openBoxes, &box);
    std::erase(c.sysModal, hwnd);
    // Done before the focus is handed back, so the owner already accepts input by then.
    if (disabledOwner && c.find(ownerTop)) EnableWindow(ownerTop, TRUE);
    // A box that vanished unanswered counts as if Esc had been pressed.
    if (!box.done) box.result = hasCancel ? IDCANCEL : IDOK;
    DestroyWindow(hwnd);
    if (c.find(oldFocus)) SetFocus(oldFocus);
    c.sink().boxClosed(box.result);
    return box.result;
}

// The kind of sound asked for is ignored; the sink and the desktop are both told.
void MessageBeep(UINT) {
    Context& c = ctx();
    c.sink().beep();
    c.desktop.beep();
}
