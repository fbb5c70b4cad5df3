#include "platform/wayland/icon_place.h"

#include <algorithm>

namespace platform::wayland {

namespace {

// The program's pixel at or after a layout point: the icon must lie wholly
// on the output, so a partial pixel rounds inwards.
int ProgramAtOrAfter(int layout, int scale) {
    return layout >= 0 ? (layout + scale - 1) / scale : -(-layout / scale);
}

int ProgramAtOrBefore(int layout, int scale) {
    return layout >= 0 ? layout / scale : -((-layout + scale - 1) / scale);
}

// Where a span of `size` program pixels starting at `at` goes so that it
// lies within [lo, hi) of the layout, as near to `at` as it can.
int Fit(int at, int size, int scale, int lo, int hi) {
    int first = ProgramAtOrAfter(lo, scale);
    int last = ProgramAtOrBefore(hi, scale) - size;
    if (last < first) return first;  // larger than the output: its start shows
    return std::clamp(at, first, last);
}

}  // namespace

IconPlace PlaceIcon(const gfx::Rect& area, int scale, const gfx::Rect& output) {
    scale = std::max(1, scale);
    int left = Fit(area.left, area.width(), scale, output.left, output.right);
    int top = Fit(area.top, area.height(), scale, output.top, output.bottom);
    IconPlace p;
    p.area = gfx::Rect{left, top, left + area.width(), top + area.height()};
    p.width = area.width() * scale;
    p.height = area.height() * scale;
    p.marginLeft = left * scale - output.left;
    p.marginTop = top * scale - output.top;
    return p;
}

}  // namespace platform::wayland
