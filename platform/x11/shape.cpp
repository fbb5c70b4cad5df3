/*
 * Turns rectangles in the program's pixels into a SHAPE request: OpaqueShape scales a picture's
 * opaque runs through AddShapeRects, and SetBoundingShape sends such a list.
 */
#include "platform/x11/shape.h"

#include <X11/extensions/shape.h>

#include "platform/gfx/opaque_runs.h"

namespace platform::x11 {

void AddShapeRects(const std::vector<gfx::Rect>& rects, int dx, int dy, Scale scale,
                   std::vector<XRectangle>& out) {
    for (const gfx::Rect& r : rects) {
        // The move comes before the scaling, so dx and dy are unscaled: at scale 2, {3, 1, 5, 2}
        // moved by (-1, 0) becomes x 4, y 2, 4 wide, 2 high.
        gfx::Rect s = scale.up(r.offset(dx, dy));
        out.push_back({static_cast<short>(s.left), static_cast<short>(s.top),
                       static_cast<unsigned short>(s.width()),
                       static_cast<unsigned short>(s.height())});
    }
}

std::vector<XRectangle> OpaqueShape(const gfx::Surface& picture, Scale scale) {
    std::vector<gfx::Rect> runs;
    gfx::OpaqueRuns(picture, picture.bounds(), runs);
    std::vector<XRectangle> out;
    out.reserve(runs.size());
    AddShapeRects(runs, 0, 0, scale, out);
    return out;
}

void SetBoundingShape(Display* d, XWindow w, const std::vector<XRectangle>& rects, int ordering) {
    // ShapeSet replaces the old shape, so an empty list leaves nothing of the window visible;
    // ordering must be true of rects.
    XShapeCombineRectangles(d, w, ShapeBounding, 0, 0, const_cast<XRectangle*>(rects.data()),
                            static_cast<int>(rects.size()), ShapeSet, ordering);
}

}  // namespace platform::x11
