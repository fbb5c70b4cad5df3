// Rectangles and regions in pixel coordinates, the currency of clipping,
// exposure and update regions throughout the layer.
//
// A Rect is half-open: it holds the pixels left <= x < right, top <= y < bottom.
// A Region is a set of pixels kept as a list of disjoint rectangles; the
// desktops have at most a few dozen windows, so plain lists beat anything
// cleverer here.
#pragma once

#include <vector>

namespace gfx {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Rect intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);

    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    Rect bounds() const;
    bool contains(int x, int y) const;
    long area() const;

    void clear() { rects_.clear(); }
    void add(const Rect& r);          // union
    void add(const Region& r);
    void subtract(const Rect& r);
    void subtract(const Region& r);
    void intersect(const Rect& r);
    void intersect(const Region& r);
    void offset(int dx, int dy);

    bool operator==(const Region& o) const;  // same pixel set

private:
    std::vector<Rect> rects_;  // disjoint, none empty
};

}  // namespace gfx
