// Reaching a dialog's controls by id: their handles, texts and numbers, and
// messages sent to them.  Numbers follow the dialog field rules of dlgint.h.
#include <algorithm>

#include "platform/core/dlgint.h"
#include "platform/core/internal.h"

using namespace platform;

HWND GetDlgItem(HWND dlg, int id) {
    Window* w = ctx().find(dlg);
    if (!w) return 0;
    // Children are kept top first and a dialog's controls were stacked in
    // template order, so the first of several with one id is the last here.
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (ctx().get(*it).id == static_cast<WORD>(id)) return *it;
    return 0;
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
    HWND item = GetDlgItem(dlg, id);
    std::optional<unsigned> value;
    if (item) value = ParseDlgInt(ctx().get(item).title, isSigned != FALSE);
    if (translated) *translated = value ? TRUE : FALSE;
    return value ? static_cast<UINT>(*value) : 0;
}

void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
    SetDlgItemText(dlg, id, FormatDlgInt(value, isSigned != FALSE).c_str());
}

int GetDlgItemText(HWND dlg, int id, LPSTR buffer, int maxCount) {
    HWND item = GetDlgItem(dlg, id);
    if (!item) {
        if (buffer && maxCount > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(item, buffer, maxCount);
}

void SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    if (HWND item = GetDlgItem(dlg, id)) SetWindowText(item, text);
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dlg, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}
