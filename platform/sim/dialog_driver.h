// The scenario driver's reach into the open dialog: set an edit control's
// text, click a scroll bar's arrow or a button, and describe the dialog for
// a dump.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace platform::sim {

// action is "text", "arrow" or "click"; arg is the text, or "up"/"down".
// Returns an error message, empty on success.
std::string DriveDialog(const std::string& action, int id, const std::string& arg);

// The topmost open dialog's template, edit texts and check states, or null.
nlohmann::ordered_json DialogDump();

}  // namespace platform::sim
