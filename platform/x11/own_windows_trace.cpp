// What the trace says of our windows: each one shown, with what it says,
// and each one hidden.
#include "platform/core/desktop_events.h"
#include "platform/gfx/text.h"
#include "platform/x11/own_windows.h"

namespace platform::x11 {

const char* OwnWindows::KindName(OwnWindow::Kind k) {
    switch (k) {
        case OwnWindow::Kind::DesktopIcon:
            return "icon";
        case OwnWindow::Kind::TrayIcon:
            return "tray";
        case OwnWindow::Kind::Menu:
            return "menu";
        case OwnWindow::Kind::Box:
            return "box";
    }
    return "";
}

namespace {

// The rows of a system menu that are grey, as shown (without the &).
nlohmann::ordered_json GreyedRows(HWND popup) {
    auto rows = nlohmann::ordered_json::array();
    for (const std::string& row : GreyedMenuRows(popup)) rows.push_back(gfx::stripMnemonic(row));
    return rows;
}

}  // namespace

nlohmann::ordered_json OwnWindows::RectJson(const gfx::Rect& r) {
    return nlohmann::ordered_json::array({r.left, r.top, r.right, r.bottom});
}

void OwnWindows::traceShown(HWND hwnd, const OwnWindow& x) {
    nlohmann::ordered_json shown{{"handle", hwnd},
                                 {"kind", KindName(x.kind())},
                                 {"title", WindowTitle(hwnd)},
                                 {"texts", WindowTexts(hwnd)},
                                 {"rect", RectJson(x.area())},
                                 {"window", x.id()}};
    if (x.kind() == OwnWindow::Kind::Menu) shown["greyed"] = GreyedRows(hwnd);
    trace_("shown", std::move(shown));
}

void OwnWindows::traceHidden(HWND hwnd, const OwnWindow& x) {
    trace_("hidden", {{"handle", hwnd}, {"kind", KindName(x.kind())}});
}

}  // namespace platform::x11
