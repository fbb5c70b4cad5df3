// Pieces shared by the 3.1 look's controls and window frames: raised and
// pushed-in grey faces and the black arrow shapes on them.
#pragma once

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace gfx {

// A light grey face lit from the top left: `highlight` rows of white along the
// top and left edges, `shadow` rows of dark grey along the bottom and right.
// Where the bands meet at the top-right and bottom-left corners they split on
// the diagonal.
void drawRaised(Surface& s, const Rect& r, int highlight, int shadow, const Region& clip);

// The same face pressed in: flat grey with a one-pixel dark grey shadow at the
// top and left.
void drawPushed(Surface& s, const Rect& r, const Region& clip);

// A filled black triangle pointing up or down, `rows` rows tall with a base of
// 2 * rows - 1 pixels, its point at column cx; top is its first row.
void drawTriangle(Surface& s, int cx, int top, int rows, bool up, Color c, const Region& clip);

}  // namespace gfx
