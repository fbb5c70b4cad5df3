// What a program hands the layer as its resources: icons by name, strings
// by id and dialog templates by name.  The program's resource script
// implements ResourceSource; the layer loads from it on LoadIcon, LoadString
// and DialogBox.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/win16.h"

namespace platform {

struct DialogItem {
    std::string className;  // "STATIC", "EDIT", "BUTTON", "SCROLLBAR"
    WORD id;
    std::string text;
    int x, y, cx, cy;  // dialog units
    DWORD style;       // full style, WS_CHILD | WS_VISIBLE included
};

struct DialogTemplate {
    DWORD style;
    int x, y, cx, cy;  // dialog units
    std::string caption;
    std::vector<DialogItem> items;  // creation order, which is also the tab order
};

class ResourceSource {
public:
    virtual ~ResourceSource() = default;
    virtual const gfx::Icon* icon(const std::string& name) const = 0;
    virtual std::optional<std::string> string(UINT id) const = 0;
    virtual const DialogTemplate* dialog(const std::string& name) const = 0;
};

}  // namespace platform
