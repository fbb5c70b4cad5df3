// The sprite pictures as the text the artist wrote, one per resource name.
// The text form is described in resources/sprites/README.md.
#pragma once

#include <vector>

namespace resources {

struct SpriteText {
    const char* name;  // resource name, e.g. "SKTX_N"
    const char* text;  // the picture in text form
};

const std::vector<SpriteText>& spriteTexts();

}  // namespace resources
