// Turns the text form of a sprite (resources/sprites/README.md) into an icon,
// and finds the program's built-in sprites by resource name.
//
// The parser is strict so that a slip in a hand-edited picture fails the unit
// tests with the line at fault instead of drawing a torn roach.
#pragma once

#include <optional>
#include <string>

#include "platform/gfx/surface.h"

namespace resources {

// Parses one picture. On failure returns nothing and, when error is given,
// sets it to a message that starts with the line number ("line 7: ...").
std::optional<gfx::Icon> ParseSprite(const char* text, std::string* error);

// The built-in sprite with exactly this resource name, or nullptr.  All
// built-in sprites are parsed on the first call and kept for the whole run.
const gfx::Icon* FindSprite(const std::string& name);

}  // namespace resources
