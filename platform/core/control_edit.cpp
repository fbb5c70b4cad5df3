// Single-line EDIT controls.  The text is the window's own text, so
// GetWindowText and SetWindowText see what the user typed.  Typing inserts at
// the caret or replaces the selection, Backspace and Delete remove, Left,
// Right, Home and End move the caret.  Getting the focus selects the whole
// text; a new text set from outside puts the caret at its start.
//
// Without ES_AUTOHSCROLL the text never scrolls: a character that would not
// fit in the control is refused with a beep, as the 3.x edit did.  With it,
// the text slides left to keep the caret in view.  The caret and the selection
// (white on dark blue) show only while the control has the focus.
#include <algorithm>

#include "platform/core/controls.h"
#include "platform/core/dialog_internal.h"
#include "platform/core/internal.h"
#include "platform/gfx/text.h"

namespace platform {

namespace {

constexpr int kTextLeft = 2;  // gap between the client edge and the first character
constexpr WPARAM VK_END = 0x23, VK_HOME = 0x24, VK_DELETE = 0x2E;

struct EditState : WindowExtra {
    int anchor = 0;  // the selection runs from anchor to caret, either way round
    int caret = 0;
    int scroll = 0;  // pixels of text hidden at the left (ES_AUTOHSCROLL only)
};

EditState* StateOf(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    return w ? dynamic_cast<EditState*>(w->extra.get()) : nullptr;
}

std::string& TextOf(HWND hwnd) {
    return ctx().get(hwnd).title;
}

int TextRoom(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r.right - kTextLeft - 1;  // the caret needs a column after the last character
}

int PixelsTo(HWND hwnd, int index) {
    return gfx::systemFont().textWidth(std::string_view(TextOf(hwnd)).substr(0, index));
}

void KeepCaretInView(HWND hwnd, EditState& st) {
    if (!(ctx().get(hwnd).style & ES_AUTOHSCROLL)) return;
    int x = PixelsTo(hwnd, st.caret);
    st.scroll = std::clamp(st.scroll, std::max(0, x - TextRoom(hwnd)), x);
}

void SetSelection(HWND hwnd, int anchor, int caret) {
    EditState* st = StateOf(hwnd);
    if (!st) return;
    int n = static_cast<int>(TextOf(hwnd).size());
    st->anchor = std::clamp(anchor, 0, n);
    st->caret = std::clamp(caret, 0, n);
    KeepCaretInView(hwnd, *st);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Replaces the selection with s; false (and nothing changed) when the result
// would not fit a control that does not scroll.
bool ReplaceSelection(HWND hwnd, const std::string& s) {
    EditState* st = StateOf(hwnd);
    std::string text = TextOf(hwnd);
    int from = std::min(st->anchor, st->caret), to = std::max(st->anchor, st->caret);
    text.replace(from, to - from, s);
    bool scrolls = ctx().get(hwnd).style & ES_AUTOHSCROLL;
    if (!scrolls && !s.empty() && gfx::systemFont().textWidth(text) > TextRoom(hwnd)) return false;
    TextOf(hwnd) = text;
    int at = from + static_cast<int>(s.size());
    SetSelection(hwnd, at, at);
    return true;
}

void TypeCharacter(HWND hwnd, WPARAM ch) {
    EditState* st = StateOf(hwnd);
    if (!st) return;
    if (ch == VK_BACK) {
        if (st->anchor == st->caret && st->caret > 0) st->anchor = st->caret - 1;
        ReplaceSelection(hwnd, "");
    } else if (ch >= 0x20 && ch != 0x7F && ch <= 0xFF) {
        if (!ReplaceSelection(hwnd, std::string(1, static_cast<char>(ch)))) MessageBeep(0);
    }
}

void PressKey(HWND hwnd, WPARAM key) {
    EditState* st = StateOf(hwnd);
    if (!st) return;
    int from = std::min(st->anchor, st->caret), to = std::max(st->anchor, st->caret);
    int end = static_cast<int>(TextOf(hwnd).size());
    switch (key) {
        case VK_LEFT: {
            int at = from == to ? from - 1 : from;
            SetSelection(hwnd, at, at);
            break;
        }
        case VK_RIGHT: {
            int at = from == to ? to + 1 : to;
            SetSelection(hwnd, at, at);
            break;
        }
        case VK_HOME:
            SetSelection(hwnd, 0, 0);
            break;
        case VK_END:
            SetSelection(hwnd, end, end);
            break;
        case VK_DELETE:
            if (from == to && to < end) st->caret = to + 1, st->anchor = from;
            ReplaceSelection(hwnd, "");
            break;
    }
}

// The character boundary nearest to x pixels from the text's left end.
int IndexAt(HWND hwnd, int x) {
    const std::string& text = TextOf(hwnd);
    int best = 0;
    for (int i = 1; i <= static_cast<int>(text.size()); ++i)
        if (std::abs(PixelsTo(hwnd, i) - x) < std::abs(PixelsTo(hwnd, best) - x)) best = i;
    return best;
}

void Paint(HWND hwnd) {
    PaintControl(hwnd, [&](const Canvas& cv, const gfx::Rect& r) {
        EditState* st = StateOf(hwnd);
        if (!st) return;
        const gfx::Font& font = gfx::systemFont();
        const std::string& text = TextOf(hwnd);
        bool focused = GetFocus() == hwnd;
        int from = std::min(st->anchor, st->caret), to = std::max(st->anchor, st->caret);
        if (!focused) from = to = 0;
        int x = r.left + kTextLeft - st->scroll;
        int top = r.top + (r.height() - font.lineHeight()) / 2;
        gfx::Region clip = cv.clip;
        clip.intersect(cv.map(r));
        const int cuts[] = {0, from, to, static_cast<int>(text.size())};
        for (int part = 0; part < 3; ++part) {
            std::string_view piece =
                std::string_view(text).substr(cuts[part], cuts[part + 1] - cuts[part]);
            int left = x + PixelsTo(hwnd, cuts[part]);
            bool selected = part == 1;
            if (selected)
                cv.surface->fill(
                    cv.map({left, top, left + font.textWidth(piece), top + font.lineHeight()}),
                    gfx::DarkBlue, clip);
            gfx::drawText(*cv.surface, font, left + cv.dx, top + cv.dy, piece,
                          selected ? gfx::White : gfx::Black, clip);
        }
        if (focused) {
            int cx = x + PixelsTo(hwnd, st->caret);
            cv.surface->vline(cx + cv.dx, top + cv.dy, top + font.lineHeight() + cv.dy, gfx::Black,
                              clip);
        }
    });
}

}  // namespace

LRESULT EditControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            ctx().get(hwnd).extra = std::make_unique<EditState>();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT draws the whole control
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_SETTEXT:
            if (EditState* st = StateOf(hwnd)) st->scroll = 0;
            SetSelection(hwnd, 0, 0);
            return 0;
        case WM_SETFOCUS:
            SetSelection(hwnd, 0, static_cast<int>(TextOf(hwnd).size()));
            DialogFocusChanged(hwnd, true);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            DialogFocusChanged(hwnd, false);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(hwnd);
            EditState* st = StateOf(hwnd);
            int at = IndexAt(hwnd, static_cast<std::int16_t>(LOWORD(lParam)) - kTextLeft +
                                       (st ? st->scroll : 0));
            SetSelection(hwnd, at, at);
            return 0;
        }
        case WM_CHAR:
            TypeCharacter(hwnd, wParam);
            return 0;
        case WM_KEYDOWN:
            PressKey(hwnd, wParam);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform
