/*
 * Asks the X server for its monitor rectangles in screen pixels, then shrinks each to the
 * program's pixels. RandR is tried first, and Xinerama only when RandR yields nothing. Both
 * readers append to one list, whose order survives the conversion, so the primary index found
 * while reading still fits the result.
 */
#include "platform/x11/monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace platform::x11 {

namespace {

// RandR 1.5 is the first to know monitors apart from outputs; an older
// server (or none) leaves the list empty.
bool ReadRandrMonitors(const Connection& conn, std::vector<gfx::Rect>* screenRects, int* primary) {
    if (conn.randrEventBase() < 0) return false;
    int major = 0, minor = 0;
    if (!XRRQueryVersion(conn.display(), &major, &minor)) return false;
    if (major < 1 || (major == 1 && minor < 5)) return false;
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(conn.display(), conn.root(), True, &count);
    if (!info) return false;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = info[i];
        if (m.primary && *primary == 0) *primary = static_cast<int>(screenRects->size());
        // Right and bottom are exclusive edges: x 1920 with width 1280 gives right 3200.
        screenRects->push_back({m.x, m.y, m.x + m.width, m.y + m.height});
    }
    XRRFreeMonitors(info);
    // An empty list counts as failure, which sends ReadMonitors on to Xinerama.
    return !screenRects->empty();
}

// Xinerama names no primary: its first screen stands for it.
bool ReadXineramaScreens(const Connection& conn, std::vector<gfx::Rect>* screenRects) {
    int eventBase = 0, errorBase = 0;
    if (!XineramaQueryExtension(conn.display(), &eventBase, &errorBase)) return false;
    if (!XineramaIsActive(conn.display())) return false;
    int count = 0;
    XineramaScreenInfo* info = XineramaQueryScreens(conn.display(), &count);
    if (!info) return false;
    for (int i = 0; i < count; ++i)
        screenRects->push_back({info[i].x_org, info[i].y_org, info[i].x_org + info[i].width,
                                info[i].y_org + info[i].height});
    XFree(info);
    return !screenRects->empty();
}

}  // namespace

// Adding n - 1 moves left and top inwards to the next whole program pixel: at factor 2, a left
// edge of 3 becomes down(4) = 2, which starts at screen pixel 4.
gfx::Rect InsideInProgramPixels(const gfx::Rect& r, const Scale& scale) {
    int n = scale.factor();
    return {scale.down(r.left + n - 1), scale.down(r.top + n - 1), scale.down(r.right),
            scale.down(r.bottom)};
}

Monitors ReadMonitors(const Connection& conn, const Scale& scale) {
    std::vector<gfx::Rect> screenRects;
    Monitors found;
    if (!ReadRandrMonitors(conn, &screenRects, &found.primary)) {
        screenRects.clear();
        found.primary = 0;
        // The result can be ignored, since failure leaves the list empty and primary at 0.
        ReadXineramaScreens(conn, &screenRects);
    }
    for (const gfx::Rect& r : screenRects) {
        found.rects.push_back(InsideInProgramPixels(r, scale));
    }
    if (found.primary >= static_cast<int>(found.rects.size())) found.primary = 0;
    return found;
}

}  // namespace platform::x11
