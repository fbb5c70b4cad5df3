// The pixels of a surface that hold one of the sixteen colours, as
// rectangles: what a shaped window must consist of to show just those.
//
// A surface used as a transparent layer marks "nothing here" with an index
// of 16 or more.  A row is read eight pixels at a time into a bit mask, and
// the runs of set bits become rectangles; a run that continues the same run
// of the row above makes that rectangle taller instead of adding one.
#pragma once

#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace gfx {

// Appends to out the opaque pixels of area (clipped to the surface), as
// disjoint rectangles in rows from top to bottom.
void OpaqueRuns(const Surface& s, const Rect& area, std::vector<Rect>& out);

}  // namespace gfx
