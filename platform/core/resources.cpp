// Loading resources: icons by name (loaded once, one handle each, never
// freed), strings by id, and the metrics the program reads.
#include <cstring>

#include "platform/core/internal.h"

namespace platform {

static const gfx::Icon* FindIconPicture(const std::string& name) {
    Context& c = ctx();
    return c.resources ? c.resources->icon(name) : nullptr;
}

HICON IconHandle(const std::string& name) {
    Context& c = ctx();
    // Handles are filed under the upper-cased name, so "main" and "MAIN" share one, while the
    // resource source gets the name as the caller wrote it.
    std::string key = upper(name);
    auto it = c.iconHandles.find(key);
    if (it != c.iconHandles.end()) return it->second;
    const gfx::Icon* picture = FindIconPicture(name);
    // A name without a picture is not remembered, so a later call asks the resource source again.
    if (!picture) return 0;
    HICON h = c.nextIcon++;
    c.iconHandles[key] = h;
    c.iconPictures[h] = picture;
    return h;
}

const gfx::Icon* IconPicture(HICON icon) {
    auto& p = ctx().iconPictures;
    auto it = p.find(icon);
    return it == p.end() ? nullptr : it->second;
}

}  // namespace platform

using namespace platform;

HICON LoadIcon(HINSTANCE, LPCSTR name) {
    // By Windows convention a pointer below 0x10000 carries an integer id, not an address, so it
    // is turned away before std::string would read through it.
    if (!name || reinterpret_cast<std::uintptr_t>(name) < 0x10000) return 0;
    return IconHandle(name);
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR) {
    return 1;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int bufferMax) {
    Context& c = ctx();
    if (!buffer || bufferMax <= 0) return 0;
    // Emptied first, so a refused or unknown id leaves an empty string in the buffer.
    buffer[0] = 0;
    for (UINT missing : c.faults.missingStrings)
        if (missing == id) return 0;
    auto text = c.resources ? c.resources->string(id) : std::nullopt;
    if (!text) return 0;
    // One byte is kept for the terminator: with bufferMax 5, a text of 10 characters gives n = 4
    // and the zero goes to buffer[4].
    int n = std::min<int>(static_cast<int>(text->size()), bufferMax - 1);
    std::memcpy(buffer, text->data(), n);
    buffer[n] = 0;
    return n;
}

int GetSystemMetrics(int index) {
    Context& c = ctx();
    switch (index) {
        case SM_CXSCREEN:
            return c.desktop.screenWidth();
        case SM_CYSCREEN:
            return c.desktop.screenHeight();
        case SM_CXICON:
        case SM_CYICON:
            return 32;
    }
    return 0;
}
