#include "platform/gfx/geometry.h"

#include <algorithm>

namespace gfx {

Rect Rect::intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
           std::min(bottom, o.bottom)};
    if (r.empty()) return {};
    return r;
}

Region::Region(const Rect& r) {
    if (!r.empty()) rects_.push_back(r);
}

Rect Region::bounds() const {
    if (rects_.empty()) return {};
    Rect b = rects_.front();
    for (const Rect& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const Rect& r) { return r.contains(x, y); });
}

long Region::area() const {
    long a = 0;
    for (const Rect& r : rects_) a += static_cast<long>(r.width()) * r.height();
    return a;
}

// Pieces of r that lie outside cut, at most four.
static void cutOut(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    Rect c = r.intersect(cut);
    if (c.empty()) {
        out.push_back(r);
        return;
    }
    if (r.top < c.top) out.push_back({r.left, r.top, r.right, c.top});
    if (c.bottom < r.bottom) out.push_back({r.left, c.bottom, r.right, r.bottom});
    if (r.left < c.left) out.push_back({r.left, c.top, c.left, c.bottom});
    if (c.right < r.right) out.push_back({c.right, c.top, r.right, c.bottom});
}

// Steps add a few rectangles at a time, most of them clear of what is
// there: those go straight in.  Otherwise the parts not yet covered are cut
// out in two buffers reused from call to call, so the list stays disjoint
// without an allocation per rectangle it holds.
void Region::add(const Rect& r) {
    if (r.empty()) return;
    auto hit = [&](const Rect& have) { return !have.intersect(r).empty(); };
    auto first = std::find_if(rects_.begin(), rects_.end(), hit);
    if (first == rects_.end()) {
        rects_.push_back(r);
        return;
    }
    static thread_local std::vector<Rect> pieces, next;
    pieces.assign(1, r);
    for (auto have = first; have != rects_.end(); ++have) {
        next.clear();
        for (const Rect& p : pieces) cutOut(p, *have, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::add(const Region& r) {
    for (const Rect& x : r.rects_) add(x);
}

// Exposure works out visible regions many times a step: a cut that misses
// changes nothing, and the pieces are gathered in a buffer that is swapped
// with the region's own, so the two buffers are reused, not allocated.
void Region::subtract(const Rect& r) {
    if (r.empty() || rects_.empty()) return;
    auto hit = [&](const Rect& have) { return !have.intersect(r).empty(); };
    if (std::none_of(rects_.begin(), rects_.end(), hit)) return;
    static thread_local std::vector<Rect> next;
    next.clear();
    for (const Rect& have : rects_) cutOut(have, r, next);
    rects_.swap(next);
}

void Region::subtract(const Region& r) {
    for (const Rect& x : r.rects_) subtract(x);
}

void Region::intersect(const Rect& r) {
    // In place: each piece only shrinks or goes.
    auto kept = rects_.begin();
    for (const Rect& have : rects_) {
        Rect c = have.intersect(r);
        if (!c.empty()) *kept++ = c;
    }
    rects_.erase(kept, rects_.end());
}

void Region::intersect(const Region& r) {
    static thread_local std::vector<Rect> next;
    next.clear();
    for (const Rect& a : rects_)
        for (const Rect& b : r.rects_) {
            Rect c = a.intersect(b);
            if (!c.empty()) next.push_back(c);
        }
    rects_.swap(next);
}

void Region::offset(int dx, int dy) {
    for (Rect& r : rects_) r = r.offset(dx, dy);
}

bool Region::operator==(const Region& o) const {
    if (area() != o.area()) return false;
    Region diff = *this;
    diff.subtract(o);
    return diff.empty();
}

}  // namespace gfx
