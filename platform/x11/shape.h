// Window shapes: the rectangles a SHAPE request takes, built in one place
// for the icon windows, the sprites' icon pictures and the sprites partly
// left.  Each shows only its opaque pixels, so the desktop shows around it.
#pragma once

#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/x11/connection.h"
#include "platform/x11/scale.h"

namespace platform::x11 {

// Appends the rectangles, moved by (dx, dy) and then made `scale` times as
// large, as a shape request takes them.
void AddShapeRects(const std::vector<gfx::Rect>& rects, int dx, int dy, Scale scale,
                   std::vector<XRectangle>& out);

// The opaque pixels of a picture, `scale` times as large, in rows from top
// to bottom, each row left to right (YXSorted).
std::vector<XRectangle> OpaqueShape(const gfx::Surface& picture, Scale scale);

// Makes the window's bounding shape exactly these rectangles.
void SetBoundingShape(Display* d, XWindow w, const std::vector<XRectangle>& rects,
                      int ordering = Unsorted);

}  // namespace platform::x11
