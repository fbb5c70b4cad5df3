// Window properties: a 16-bit value kept under a name on a window.  Names are
// matched without regard to case, as atoms were.
#include "platform/core/internal.h"

using namespace platform;

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = ctx().find(hwnd);
    if (!w || !name) return FALSE;
    w->props.insert_or_assign(std::string(name), data);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = ctx().find(hwnd);
    if (!w || !name) return 0;
    auto it = w->props.find(std::string_view(name));
    return it == w->props.end() ? 0 : it->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = ctx().find(hwnd);
    if (!w || !name) return 0;
    auto it = w->props.find(std::string_view(name));
    if (it == w->props.end()) return 0;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}
