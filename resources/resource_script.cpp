/*
 * Answers lookups of icons, strings and dialogs from data built into the program, through one
 * shared read-only object. A name or id with no match gives nullptr or nullopt, and names must
 * match exactly, case included.
 */
#include "resources/resource_script.h"

#include <cstring>

#include "resources/dialog_templates.h"
#include "resources/sprite_parse.h"
#include "resources/string_table.h"

namespace {

class Script : public platform::ResourceSource {
public:
    const gfx::Icon* icon(const std::string& name) const override {
        return resources::FindSprite(name);
    }
    std::optional<std::string> string(UINT id) const override {
        // The first row with the id wins, so rows need no sorting but ids must be unique.
        for (int i = 0; i < STRING_TABLE_SIZE; ++i)
            if (STRING_TABLE[i].id == id) return std::string(STRING_TABLE[i].text);
        return std::nullopt;
    }
    const platform::DialogTemplate* dialog(const std::string& name) const override {
        if (name == "OPTSDLG") return &OPTSDLG_TEMPLATE;
        if (name == "ABOUT") return &ABOUT_TEMPLATE;
        return nullptr;
    }
};

}  // namespace

const platform::ResourceSource& ProgramResources() {
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const Script script;
    return script;
}

std::vector<const char*> RequiredIconNames() {
    return {"SKITTRAX", "SKTX_N", "SKTX_NE", "SKTX_E",      "SKTX_SE",       "SKTX_S",
            "SKTX_SW",  "SKTX_W", "SKTX_NW", "SKTX_CENTER", "SKTX_SURPRISE", "SKTX_SPLAT"};
}

std::vector<UINT> RequiredStringIds() {
    std::vector<UINT> ids;
    // Both ends count: 50 to 58 gives 9 ids, 2000 to 2011 gives 12.
    for (UINT id = 50; id <= 58; ++id) ids.push_back(id);
    for (UINT id = 2000; id <= 2011; ++id) ids.push_back(id);
    return ids;
}

std::vector<const char*> RequiredDialogNames() {
    return {"OPTSDLG", "ABOUT"};
}
