/*
 * Acts on whichever dialog is topmost at the moment of the call. DriveDialog finds the dialog,
 * then the control by its id, then does one action, and returns a message at the first step that
 * fails. DialogDump walks the same dialog's children into JSON. Neither keeps a handle between
 * calls.
 */
#include "platform/sim/dialog_driver.h"

#include "platform/core/dialogs.h"
#include "platform/core/internal.h"

namespace platform::sim {

std::string DriveDialog(const std::string& action, int id, const std::string& arg) {
    HWND dlg = TopDialog();
    if (!dlg) return "no dialog is open";
    HWND item = GetDlgItem(dlg, id);
    if (!item) return "the dialog has no control " + std::to_string(id);
    if (action == "text") {
        SetDlgItemText(dlg, id, arg.c_str());
        return "";
    }
    // An arg other than "up" is passed on as false, the same as "down".
    if (action == "arrow")
        return ClickScrollArrow(item, arg == "up")
                   ? ""
                   : "control " + std::to_string(id) + " is not a scroll bar";
    if (action == "click")
        return ClickButton(item) ? "" : "control " + std::to_string(id) + " is not a button";
    return "unknown action";
}

nlohmann::ordered_json DialogDump() {
    HWND dlg = TopDialog();
    if (!dlg) return nullptr;
    nlohmann::ordered_json j;
    j["template"] = DialogTemplateName(dlg);
    nlohmann::ordered_json items = nlohmann::ordered_json::object();
    nlohmann::ordered_json checks = nlohmann::ordered_json::object();
    for (HWND k : ctx().get(dlg).children) {
        Window& w = ctx().get(k);
        // Keyed by control id, so of two edit controls sharing an id the later child replaces the
        // earlier.
        if (w.classKey == "EDIT") items[std::to_string(w.id)] = w.title;
        if (IsCheckBox(k)) checks[std::to_string(w.id)] = SendMessage(k, BM_GETCHECK, 0, 0);
    }
    j["items"] = items;
    j["checks"] = checks;
    return j;
}

}  // namespace platform::sim
