// Menus: the system menu of a window, and the popup that shows it.
//
// A system menu starts with the layer's own items, as the old system showed
// them (Restore, Move, Size, Minimize, Maximize, a separator, Close), greyed
// as they apply to the window; a program appends its own rows.  The popup is
// an ordinary window of the layer with its own modal loop: a click on a row,
// Enter, or the row's underlined letter chooses it and posts WM_SYSCOMMAND to
// the owner; Esc or a click elsewhere dismisses it.
#include <cctype>

#include "platform/core/canvas.h"
#include "platform/core/internal.h"
#include "platform/gfx/text.h"

namespace platform {

namespace {

constexpr int kRowHeight = 18;
constexpr int kSeparatorHeight = 9;
constexpr char kPopupClass[] = "#32768";

struct PopupState : WindowExtra {
    HMENU menu = 0;
    int selected = -1;
    bool done = false;
    int chosen = -1;
};

PopupState* StateOf(HWND hwnd) {
    Window* w = ctx().find(hwnd);
    return w ? dynamic_cast<PopupState*>(w->extra.get()) : nullptr;
}

int RowTop(const Menu& m, int index) {
    int y = 3;
    for (int i = 0; i < index; ++i)
        y += (m.items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : kRowHeight;
    return y;
}

int RowAt(const Menu& m, HWND popup, LPARAM lParam) {
    int x = static_cast<std::int16_t>(LOWORD(lParam)),
        y = static_cast<std::int16_t>(HIWORD(lParam));
    if (x < 0 || x >= ctx().get(popup).rect.width()) return -1;
    for (size_t i = 0; i < m.items.size(); ++i) {
        int top = RowTop(m, static_cast<int>(i));
        int h = (m.items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : kRowHeight;
        if (y >= top && y < top + h) return static_cast<int>(i);
    }
    return -1;
}

bool Selectable(const MenuItem& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED));
}

void PaintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    PopupState* st = StateOf(hwnd);
    auto cv = CanvasOf(hdc);
    if (st && cv) {
        const Menu& m = ctx().menus[st->menu];
        gfx::Rect r = ctx().get(hwnd).rect;
        const gfx::Font& font = gfx::systemFont();
        cv->surface->fill(cv->map(r), gfx::White, cv->clip);
        cv->surface->frame(cv->map(r), gfx::Black, cv->clip);
        for (size_t i = 0; i < m.items.size(); ++i) {
            const MenuItem& item = m.items[i];
            int top = r.top + RowTop(m, static_cast<int>(i));
            if (item.flags & MF_SEPARATOR) {
                cv->surface->hline(cv->map(r).left + 1, cv->map(r).right - 1,
                                   top + kSeparatorHeight / 2 + cv->dy, gfx::Black, cv->clip);
                continue;
            }
            bool hot = static_cast<int>(i) == st->selected;
            gfx::Rect row{r.left + 1, top, r.right - 1, top + kRowHeight};
            gfx::Color ink = (item.flags & MF_GRAYED) ? gfx::DarkGray : gfx::Black;
            if (hot) {
                cv->surface->fill(cv->map(row), gfx::DarkBlue, cv->clip);
                if (!(item.flags & MF_GRAYED)) ink = gfx::White;
            }
            gfx::drawTextMnemonic(*cv->surface, font, row.left + 16 + cv->dx, top + 1 + cv->dy,
                                  item.text, ink, cv->clip);
        }
    }
    EndPaint(hwnd, &ps);
}

void Select(HWND hwnd, int index) {
    PopupState* st = StateOf(hwnd);
    if (!st || st->selected == index) return;
    st->selected = index;
    InvalidateRect(hwnd, nullptr, FALSE);
}

void MoveSelection(HWND hwnd, int step) {
    PopupState* st = StateOf(hwnd);
    const Menu& m = ctx().menus[st->menu];
    int n = static_cast<int>(m.items.size());
    int i = st->selected;
    for (int tries = 0; tries < n; ++tries) {
        i = ((i < 0 && step < 0 ? 0 : i) + step + n) % n;
        if (Selectable(m.items[i])) {
            Select(hwnd, i);
            return;
        }
    }
}

void Choose(HWND hwnd, int index) {
    PopupState* st = StateOf(hwnd);
    const Menu& m = ctx().menus[st->menu];
    if (index >= 0 && index < static_cast<int>(m.items.size()) && !Selectable(m.items[index]))
        return;  // a grey row or a separator does nothing
    st->chosen = index;
    st->done = true;
    PostMessage(hwnd, WM_NULL, 0, 0);  // wakes the menu's loop
}

// A letter chooses the row it is the mnemonic of (the underlined one).
void ChooseByMnemonic(HWND hwnd, WPARAM ch) {
    PopupState* st = StateOf(hwnd);
    const Menu& m = ctx().menus[st->menu];
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        int at = -1;
        std::string shown = gfx::stripMnemonic(m.items[i].text, &at);
        if (at < 0 || !Selectable(m.items[i])) continue;
        if (std::toupper(static_cast<unsigned char>(shown[static_cast<std::size_t>(at)])) ==
            std::toupper(static_cast<int>(ch & 0xFF))) {
            Choose(hwnd, static_cast<int>(i));
            return;
        }
    }
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    PopupState* st = StateOf(hwnd);
    switch (message) {
        case WM_PAINT:
            PaintPopup(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONUP: {
            if (message == WM_LBUTTONUP && st && st->selected < 0) return 0;
            int row = RowAt(ctx().menus[st->menu], hwnd, lParam);
            Choose(hwnd, row);
            return 0;
        }
        case WM_MOUSEMOVE:
            Select(hwnd, RowAt(ctx().menus[st->menu], hwnd, lParam));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_UP) MoveSelection(hwnd, -1);
            if (wParam == VK_DOWN) MoveSelection(hwnd, 1);
            if (wParam == VK_RETURN) Choose(hwnd, st->selected);
            if (wParam == VK_ESCAPE) Choose(hwnd, -1);
            return 0;
        case WM_CHAR:
            ChooseByMnemonic(hwnd, wParam);
            return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterPopupClass() {
    Context& c = ctx();
    if (c.classes.count(kPopupClass)) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
}

}  // namespace

void DestroyMenusOf(HWND hwnd) {
    std::erase_if(ctx().menus, [&](const auto& m) { return m.second.owner == hwnd; });
}

// The layer's own rows are greyed by what the window is at the moment the
// menu opens, as the old system did on every WM_INITMENU.
static void RefreshSystemItems(Menu& m, const Window& w) {
    Desktop& desktop = ctx().desktop;
    for (MenuItem& item : m.items) {
        bool on = true;
        switch (item.id) {
            case SC_RESTORE:
                on = w.iconic;
                break;
            case SC_SIZE:
                on = !w.iconic && (w.style & WS_THICKFRAME);
                break;
            case SC_MINIMIZE:
                on = !w.iconic && (w.style & WS_MINIMIZEBOX);
                break;
            case SC_MAXIMIZE:
                on = w.iconic || (w.style & WS_MAXIMIZEBOX);
                break;
            case SC_MOVE:
                on = desktop.userMovable(w.handle);  // not in a tray, which places it
                break;
            case SC_CLOSE:
                on = true;
                break;
            default:
                continue;  // the program's rows are its own business
        }
        if (!(item.flags & MF_SEPARATOR)) item.flags = on ? MF_STRING : MF_GRAYED;
    }
}

static int MenuHeight(const Menu& m) {
    return RowTop(m, static_cast<int>(m.items.size())) + 3;
}

static int MenuWidth(const Menu& m) {
    int w = 0;
    for (const MenuItem& item : m.items)
        w = std::max(w, gfx::systemFont().textWidth(gfx::stripMnemonic(item.text)));
    return w + 40;
}

// Shows the system menu of owner as a popup at (x, y), bottom-aligned above
// that point when it would not fit below, and waits for a choice.  An
// icon's menu never covers the icon (the release of the click that opened
// it would choose a row): it opens above the icon, or below one at the top
// of the screen.
void TrackSystemMenu(HWND owner, int x, int y) {
    Context& c = ctx();
    HMENU menu = GetSystemMenu(owner, FALSE);
    if (!menu) return;
    RegisterPopupClass();
    RefreshSystemItems(c.menus[menu], c.get(owner));
    const Menu& m = c.menus[menu];
    int w = MenuWidth(m), h = MenuHeight(m);
    const Window& ow = c.get(owner);
    // Kept on the monitor the point is on: the screen's edges may lie where
    // no monitor shows.
    const gfx::Rect monitor = MonitorAt(x, y);
    if (ow.iconic)
        y = ow.rect.top - h >= monitor.top ? ow.rect.top - h : ow.rect.bottom;
    else if (y + h > monitor.bottom)
        y = std::max(monitor.top, y - h);
    else if (y < monitor.top)
        y = monitor.top;
    if (x + w > monitor.right)
        x = std::max(monitor.left, monitor.right - w);
    else if (x < monitor.left)
        x = monitor.left;
    HWND popup = CreateWindow(kPopupClass, "", WS_POPUP, x, y, w, h, owner, 0, 0, nullptr);
    if (!popup) return;
    auto state = std::make_unique<PopupState>();
    state->menu = menu;
    PopupState* st = state.get();
    c.get(popup).extra = std::move(state);
    c.get(popup).topmost = true;
    Restack(popup, HWND_TOP);
    ShowWindow(popup, SW_SHOWNA);
    HWND oldCapture = c.captureWindow;
    HWND oldFocus = c.focusWindow;
    c.captureWindow = popup;
    c.focusWindow = popup;
    RunModalLoop([&] { return !c.find(popup) || st->done; });
    if (c.captureWindow == popup) c.captureWindow = oldCapture;
    if (c.focusWindow == popup) c.focusWindow = c.find(oldFocus) ? oldFocus : 0;
    int chosen = c.find(popup) ? st->chosen : -1;
    UINT id = 0;
    if (chosen >= 0 && c.menus.count(menu)) id = c.menus[menu].items[chosen].id;
    DestroyWindow(popup);
    if (id && c.find(owner)) PostMessage(owner, WM_SYSCOMMAND, id, 0);
}

}  // namespace platform

using namespace platform;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Context& c = ctx();
    Window* w = c.find(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return 0;
    if (w->sysMenu && !revert) return w->sysMenu;
    HMENU h = w->sysMenu ? w->sysMenu : c.newHandle(c.nextMenu, 0x10);
    Menu m;
    m.owner = hwnd;
    m.items = {{MF_STRING, SC_RESTORE, "&Restore"},   {MF_STRING, SC_MOVE, "&Move"},
               {MF_GRAYED, SC_SIZE, "&Size"},         {MF_GRAYED, SC_MINIMIZE, "Mi&nimize"},
               {MF_STRING, SC_MAXIMIZE, "Ma&ximize"}, {MF_SEPARATOR, 0, ""},
               {MF_STRING, SC_CLOSE, "&Close"}};
    c.menus[h] = m;
    w->sysMenu = h;
    return h;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT idNewItem, LPCSTR newItem) {
    auto& menus = ctx().menus;
    auto it = menus.find(menu);
    if (it == menus.end()) return FALSE;
    it->second.items.push_back(
        {flags, idNewItem, (flags & MF_SEPARATOR) || !newItem ? std::string() : newItem});
    return TRUE;
}
