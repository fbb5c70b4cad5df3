#include "platform/x11/sprite_layer.h"

#include <X11/extensions/shape.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "platform/gfx/opaque_runs.h"
#include "platform/x11/window_hints.h"

namespace platform::x11 {

namespace {

gfx::Rect Bounds(const gfx::Rect& a, const gfx::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

long Area(const gfx::Rect& r) {
    return static_cast<long>(r.width()) * r.height();
}

// A sprite's move changes its old and its new place, which a region keeps
// as several pieces; one image for the box around pieces that lie close
// costs less than one image each.  Boxes are merged while the merged box is
// at most twice the size of its parts.
std::vector<gfx::Rect> MergeNear(std::vector<gfx::Rect> boxes) {
    std::erase_if(boxes, [](const gfx::Rect& r) { return r.empty(); });
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                gfx::Rect both = Bounds(boxes[i], boxes[j]);
                if (Area(both) > 2 * (Area(boxes[i]) + Area(boxes[j]))) continue;
                boxes[i] = both;
                boxes.erase(boxes.begin() + static_cast<long>(j));
                merged = true;
            }
    }
    return boxes;
}

}  // namespace

SpriteLayer::SpriteLayer(Connection& conn, PictureWriter& writer, int screenWidth, int screenHeight,
                         std::function<void(const gfx::Rect&)> erased)
    : conn_(conn),
      surface_(screenWidth, screenHeight, static_cast<gfx::Color>(kClear)),
      writer_(writer),
      erased_(std::move(erased)) {
    if (!conn.hasShape()) throw std::runtime_error("the X server lacks the SHAPE extension");
    Display* d = conn.display();
    XSetWindowAttributes a{};
    a.event_mask = ButtonPressMask | ButtonReleaseMask;
    win_ = XCreateWindow(d, conn.root(), 0, 0, screenWidth + 1, screenHeight + 1, 0, CopyFromParent,
                         InputOutput, CopyFromParent, CWEventMask, &a);
    XGCValues values{};
    values.graphics_exposures = False;  // copies between pixmaps: no NoExpose event each
    gc_ = XCreateGC(d, win_, GCGraphicsExposures, &values);
    picture_ = makePicture(screenWidth + 1, screenHeight + 1);
    XSetWindowBackgroundPixmap(d, win_, picture_);
    // No frame, below the others, on every workspace, out of task bars,
    // never focused.
    const Atoms& at = conn.atoms();
    WindowHints hints;
    hints.title = "SkitTrax roaches";
    hints.states = {at.netWmStateBelow, at.netWmStateSticky, at.netWmStateSkipTaskbar,
                    at.netWmStateSkipPager};
    hints.allDesktops = true;
    DescribeWindow(conn, win_, {0, 0, screenWidth + 1, screenHeight + 1}, hints);
    XShapeCombineRectangles(d, win_, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XShapeCombineRectangles(d, win_, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    icons_.emplace(conn, win_, gc_, writer_);
}

SpriteLayer::~SpriteLayer() {
    Display* d = conn_.display();
    icons_.reset();
    XFreeGC(d, gc_);  // also Xlib's own memory: needed even when the server has gone
    if (!conn_.alive()) return;
    XDestroyWindow(d, win_);
    XFreePixmap(d, picture_);
    XFlush(d);
}

void SpriteLayer::map(bool wmPresent) {
    XMapWindow(conn_.display(), win_);
    if (!wmPresent) XLowerWindow(conn_.display(), win_);
}

void SpriteLayer::lower(bool wmPresent) {
    Display* d = conn_.display();
    // Some managers drop the below state after restacks; ask again.
    if (wmPresent) RequestState(conn_, win_, conn_.atoms().netWmStateBelow, true);
    XLowerWindow(d, win_);
}

void SpriteLayer::resize(int screenWidth, int screenHeight) {
    gfx::Surface resized(screenWidth, screenHeight, static_cast<gfx::Color>(kClear));
    gfx::Rect keep = surface_.bounds().intersect(resized.bounds());
    for (int y = keep.top; y < keep.bottom; ++y)
        for (int x = keep.left; x < keep.right; ++x) resized.set(x, y, surface_.at(x, y));
    surface_ = std::move(resized);
    changed_.intersect(surface_.bounds());
    for (Sprite& s : sprites_) {
        s.rect = s.rect.intersect(surface_.bounds());
        rescan(s);
    }
    std::erase_if(sprites_, [](const Sprite& s) { return s.rect.empty(); });
    shapeChanged_ = inputChanged_ = true;
    Display* d = conn_.display();
    Pixmap old = picture_;
    picture_ = makePicture(screenWidth + 1, screenHeight + 1);
    XCopyArea(d, old, picture_, gc_, 0, 0, keep.width(), keep.height(), 0, 0);
    XSetWindowBackgroundPixmap(d, win_, picture_);
    XFreePixmap(d, old);
    XResizeWindow(d, win_, screenWidth + 1, screenHeight + 1);
}

Pixmap SpriteLayer::makePicture(int width, int height) {
    Display* d = conn_.display();
    return XCreatePixmap(d, win_, static_cast<unsigned>(width), static_cast<unsigned>(height),
                         static_cast<unsigned>(DefaultDepth(d, conn_.screen())));
}

void SpriteLayer::changed(const gfx::Region& area) {
    gfx::Region a = area;
    a.intersect(surface_.bounds());
    changed_.add(a);
}

void SpriteLayer::spriteDrawn(const gfx::Rect& rect, const gfx::Icon* picture) {
    gfx::Rect r = rect.intersect(surface_.bounds());
    if (r.empty()) return;
    int icon = picture && r == rect ? icons_->entry(*picture) : IconPixmaps::kNone;
    for (Sprite& s : sprites_)
        if (s.rect == r) {
            s.icon = icon;
            return;
        }
    sprites_.push_back({r, {}, {}, true, icon});
    inputChanged_ = true;
}

void SpriteLayer::push() {
    if (!conn_.alive()) {
        changed_.clear();
        return;
    }
    // The pixels go into the background first, so that the shape shows them
    // the moment it grows; the window is cleared after the shape changed, so
    // that it never shows a pixel outside the sprites.
    std::vector<gfx::Rect> boxes;
    if (!changed_.empty()) {
        for (Sprite& s : sprites_) {
            for (const gfx::Rect& c : changed_.rects())
                s.touched = s.touched || !s.rect.intersect(c).empty();
            if (s.touched && rescan(s)) shapeChanged_ = true;
        }
        changedBoxes(boxes);
        boxes = MergeNear(std::move(boxes));
        for (const gfx::Rect& r : boxes) writer_.put(picture_, gc_, surface_, r, r.left, r.top);
        copySprites(boxes);
    }
    forgetErasedSprites();
    if (shapeChanged_) setShape();
    for (const gfx::Rect& r : boxes)
        XClearArea(conn_.display(), win_, r.left, r.top, static_cast<unsigned>(r.width()),
                   static_cast<unsigned>(r.height()), False);
    if (inputChanged_) {
        request_.clear();
        for (const Sprite& s : sprites_) request_.push_back(ToX(s.rect));
        XShapeCombineRectangles(conn_.display(), win_, ShapeInput, 0, 0, request_.data(),
                                static_cast<int>(request_.size()), ShapeSet, Unsorted);
        inputChanged_ = false;
    }
    changed_.clear();
}

// Reads a sprite's opaque pixels from the surface again; a sprite shown as
// its icon has the icon's runs, and its pixels go as a copy.  Returns
// whether its part of the shape changed.
bool SpriteLayer::rescan(Sprite& s) {
    runs_.clear();
    s.copied = icons_->shownAt(s.icon, surface_, s.rect);
    if (s.copied) {
        for (const gfx::Rect& r : icons_->runs(s.icon))
            runs_.push_back(r.offset(s.rect.left, s.rect.top));
        s.copied = !runs_.empty();
    } else {
        gfx::OpaqueRuns(surface_, s.rect, runs_);
    }
    gfx::Rect box{};
    bool same = runs_.size() == s.shape.size();
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const gfx::Rect& r = runs_[i];
        box = i == 0 ? r : Bounds(box, r);
        if (same) {
            XRectangle x = ToX(r), had = s.shape[i];
            same = x.x == had.x && x.y == had.y && x.width == had.width && x.height == had.height;
        }
    }
    s.opaque = box;
    if (same) return false;
    s.shape.clear();
    for (const gfx::Rect& r : runs_) s.shape.push_back(ToX(r));
    return true;
}

// The boxes whose pixels the server needs: every opaque pixel of a changed
// area lies in a sprite's rectangle, and there in the box around its opaque
// pixels, both read again since the change.  A copied sprite brings every
// pixel of its box, so a box inside one (what is left of the same roach one
// step back, say) needs nothing more.
void SpriteLayer::changedBoxes(std::vector<gfx::Rect>& boxes) const {
    auto copied = [&](const gfx::Rect& b) {
        for (const Sprite& s : sprites_)
            if (s.copied && b.intersect(s.opaque) == b) return true;
        return false;
    };
    for (const gfx::Rect& c : changed_.rects())
        for (const Sprite& s : sprites_) {
            gfx::Rect b = s.opaque.intersect(c);
            if (!b.empty() && !copied(b)) boxes.push_back(b);
        }
}

// The sprites shown exactly as their pictures: a copy between pixmaps
// each.  Their boxes join those the window is cleared over.
void SpriteLayer::copySprites(std::vector<gfx::Rect>& cleared) {
    bool any = false;
    for (Sprite& s : sprites_) {
        if (!s.copied) continue;
        icons_->copy(s.icon, s.rect, s.opaque, picture_);
        cleared.push_back(s.opaque);
        s.copied = false;
        any = true;
    }
    if (any) cleared = MergeNear(std::move(cleared));
}

// A sprite that a change touched and left without a pixel is gone.
void SpriteLayer::forgetErasedSprites() {
    auto gone = std::stable_partition(sprites_.begin(), sprites_.end(), [](const Sprite& s) {
        return !s.touched || !s.shape.empty();
    });
    if (gone != sprites_.end()) {
        if (erased_)
            for (auto it = gone; it != sprites_.end(); ++it) erased_(it->rect);
        sprites_.erase(gone, sprites_.end());
        inputChanged_ = true;
    }
    for (Sprite& s : sprites_) s.touched = false;
}

// The whole shape in one request: every change of shape makes the server,
// and a reparenting manager after it, work out the windows' clipping again,
// so one change a batch costs less than a cut and an addition.
void SpriteLayer::setShape() {
    request_.clear();
    for (const Sprite& s : sprites_)
        request_.insert(request_.end(), s.shape.begin(), s.shape.end());
    XShapeCombineRectangles(conn_.display(), win_, ShapeBounding, 0, 0, request_.data(),
                            static_cast<int>(request_.size()), ShapeSet, Unsorted);
    shapeChanged_ = false;
}

}  // namespace platform::x11
