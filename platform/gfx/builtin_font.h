// A tiny bitmap font compiled into the program, used only when the machine has
// no font file FreeType can read, so that windows still show their texts.
#pragma once

#include "platform/gfx/text.h"

namespace gfx {

// The glyph of c for a line whose baseline lies `baseline` pixels below its top.
// Printable ASCII has pictures; every other byte is empty and takes no room.
Glyph builtinGlyph(unsigned char c, int baseline);

}  // namespace gfx
