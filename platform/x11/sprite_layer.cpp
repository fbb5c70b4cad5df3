#include "platform/x11/sprite_layer.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace platform::x11 {

namespace {

bool Opaque(std::uint8_t index) {
    return index < SpriteLayer::kClear;
}

XRectangle ToX(const gfx::Rect& r) {
    return {static_cast<short>(r.left), static_cast<short>(r.top),
            static_cast<unsigned short>(r.width()), static_cast<unsigned short>(r.height())};
}

// The opaque pixels of an area as rectangles: runs along each row, a run
// that continues the same run of the row above making its rectangle taller.
void OpaqueRuns(const gfx::Surface& s, const gfx::Rect& area, std::vector<XRectangle>& out) {
    std::vector<std::size_t> above, current;  // indices into out, left to right
    for (int y = area.top; y < area.bottom; ++y) {
        current.clear();
        std::size_t match = 0;
        for (int x = area.left; x < area.right;) {
            if (!Opaque(s.at(x, y))) {
                ++x;
                continue;
            }
            int start = x;
            while (x < area.right && Opaque(s.at(x, y))) ++x;
            while (match < above.size() && out[above[match]].x < start) ++match;
            if (match < above.size() && out[above[match]].x == start &&
                out[above[match]].width == x - start) {
                ++out[above[match]].height;
                current.push_back(above[match]);
            } else {
                out.push_back(XRectangle{static_cast<short>(start), static_cast<short>(y),
                                         static_cast<unsigned short>(x - start), 1});
                current.push_back(out.size() - 1);
            }
        }
        std::swap(above, current);
    }
}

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

void SetAtoms(Display* d, XWindow w, Atom prop, std::vector<Atom> values) {
    XChangeProperty(d, w, prop, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

void SetCardinals(Display* d, XWindow w, Atom prop, Atom type, std::vector<long> values) {
    XChangeProperty(d, w, prop, type, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

// Everything a window manager reads before it maps a window: no frame,
// below the others, on every workspace, out of task bars, never focused.
void DescribeToManager(const Connection& conn, XWindow w, int width, int height) {
    Display* d = conn.display();
    const Atoms& a = conn.atoms();
    XStoreName(d, w, "SkitTrax roaches");
    XClassHint cls{const_cast<char*>("skittrax"), const_cast<char*>("SkitTrax")};
    XSetClassHint(d, w, &cls);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(d, w, &hints);
    XSizeHints size{};
    size.flags = USPosition | USSize | PPosition | PSize;
    size.width = width;
    size.height = height;
    XSetWMNormalHints(d, w, &size);
    SetAtoms(
        d, w, a.netWmState,
        {a.netWmStateBelow, a.netWmStateSticky, a.netWmStateSkipTaskbar, a.netWmStateSkipPager});
    SetCardinals(d, w, a.netWmDesktop, XA_CARDINAL, {0xFFFFFFFFL});
    SetCardinals(d, w, a.netWmPid, XA_CARDINAL, {static_cast<long>(getpid())});
    constexpr long kMotifDecorations = 2;
    SetCardinals(d, w, a.motifWmHints, a.motifWmHints, {kMotifDecorations, 0, 0, 0, 0});
}

}  // namespace

SpriteLayer::SpriteLayer(Connection& conn, int screenWidth, int screenHeight,
                         std::function<void(const gfx::Rect&)> erased)
    : conn_(conn),
      surface_(screenWidth, screenHeight, static_cast<gfx::Color>(kClear)),
      erased_(std::move(erased)) {
    if (!conn.hasShape()) throw std::runtime_error("the X server lacks the SHAPE extension");
    Display* d = conn.display();
    XSetWindowAttributes a{};
    a.event_mask = ButtonPressMask | ButtonReleaseMask;
    win_ = XCreateWindow(d, conn.root(), 0, 0, screenWidth + 1, screenHeight + 1, 0, CopyFromParent,
                         InputOutput, CopyFromParent, CWEventMask, &a);
    gc_ = XCreateGC(d, win_, 0, nullptr);
    picture_ = makePicture(screenWidth + 1, screenHeight + 1);
    XSetWindowBackgroundPixmap(d, win_, picture_);
    DescribeToManager(conn, win_, screenWidth + 1, screenHeight + 1);
    XShapeCombineRectangles(d, win_, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XShapeCombineRectangles(d, win_, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    Colormap map = DefaultColormap(d, conn.screen());
    for (int i = 0; i < 16; ++i) {
        const gfx::Rgb& c = gfx::palette()[i];
        XColor x{};
        x.red = static_cast<unsigned short>(c.r * 257);
        x.green = static_cast<unsigned short>(c.g * 257);
        x.blue = static_cast<unsigned short>(c.b * 257);
        pixel_[i] = XAllocColor(d, map, &x) ? x.pixel : BlackPixel(d, conn.screen());
    }
}

SpriteLayer::~SpriteLayer() {
    Display* d = conn_.display();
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
    if (wmPresent) {
        // Some managers drop the below state after restacks; ask again.
        constexpr long kAdd = 1;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = win_;
        e.xclient.message_type = conn_.atoms().netWmState;
        e.xclient.format = 32;
        e.xclient.data.l[0] = kAdd;
        e.xclient.data.l[1] = static_cast<long>(conn_.atoms().netWmStateBelow);
        e.xclient.data.l[3] = 1;  // a normal application
        XSendEvent(d, conn_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XLowerWindow(d, win_);
}

void SpriteLayer::resize(int screenWidth, int screenHeight) {
    gfx::Surface resized(screenWidth, screenHeight, static_cast<gfx::Color>(kClear));
    gfx::Rect keep = surface_.bounds().intersect(resized.bounds());
    for (int y = keep.top; y < keep.bottom; ++y)
        for (int x = keep.left; x < keep.right; ++x) resized.set(x, y, surface_.at(x, y));
    surface_ = std::move(resized);
    changed_.intersect(surface_.bounds());
    for (gfx::Rect& r : sprites_) r = r.intersect(surface_.bounds());
    std::erase_if(sprites_, [](const gfx::Rect& r) { return r.empty(); });
    inputChanged_ = true;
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

void SpriteLayer::spriteDrawn(const gfx::Rect& rect) {
    gfx::Rect r = rect.intersect(surface_.bounds());
    if (r.empty() || std::find(sprites_.begin(), sprites_.end(), r) != sprites_.end()) return;
    sprites_.push_back(r);
    inputChanged_ = true;
}

void SpriteLayer::push() {
    if (!conn_.alive()) {
        changed_.clear();
        return;
    }
    if (!changed_.empty()) {
        // The pixels go into the background first, so that the shape shows
        // them the moment it grows; the window is cleared after the shape
        // changed, so that it never shows a pixel outside the sprites.
        std::vector<gfx::Rect> boxes;
        for (const gfx::Rect& r : changed_.rects()) boxes.push_back(opaqueBounds(r));
        boxes = MergeNear(std::move(boxes));
        for (const gfx::Rect& r : boxes) putPixels(r);
        forgetErasedSprites();
        setShape();
        for (const gfx::Rect& r : boxes)
            XClearArea(conn_.display(), win_, r.left, r.top, static_cast<unsigned>(r.width()),
                       static_cast<unsigned>(r.height()), False);
    }
    if (inputChanged_) {
        std::vector<XRectangle> rects;
        for (const gfx::Rect& r : sprites_) rects.push_back(ToX(r));
        XShapeCombineRectangles(conn_.display(), win_, ShapeInput, 0, 0, rects.data(),
                                static_cast<int>(rects.size()), ShapeSet, Unsorted);
        inputChanged_ = false;
    }
    changed_.clear();
}

// The whole shape in one request: every change of shape makes the server,
// and a reparenting manager after it, work out the windows' clipping again,
// so one change a batch costs less than a cut and an addition.  Every opaque
// pixel lies in some sprite's rectangle, so those are all there is to scan.
void SpriteLayer::setShape() {
    std::vector<XRectangle> runs;
    for (const gfx::Rect& r : sprites_) OpaqueRuns(surface_, r, runs);
    XShapeCombineRectangles(conn_.display(), win_, ShapeBounding, 0, 0, runs.data(),
                            static_cast<int>(runs.size()), ShapeSet, Unsorted);
}

void SpriteLayer::forgetErasedSprites() {
    auto erased = [&](const gfx::Rect& r) {
        bool touched = false;
        for (const gfx::Rect& c : changed_.rects()) touched = touched || !r.intersect(c).empty();
        return touched && opaqueBounds(r).empty();
    };
    auto gone = std::stable_partition(sprites_.begin(), sprites_.end(),
                                      [&](const gfx::Rect& r) { return !erased(r); });
    if (gone == sprites_.end()) return;
    if (erased_)
        for (auto it = gone; it != sprites_.end(); ++it) erased_(*it);
    sprites_.erase(gone, sprites_.end());
    inputChanged_ = true;
}

gfx::Rect SpriteLayer::opaqueBounds(const gfx::Rect& area) const {
    gfx::Rect b{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (Opaque(surface_.at(x, y))) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x + 1);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b.empty() ? gfx::Rect{} : b;
}

// The common 32-bit pixels in the machine's own byte order are written
// directly; anything else goes through Xlib's per-pixel call.
void SpriteLayer::fillImage(XImage& img, const gfx::Rect& r) {
    bool direct =
        img.bits_per_pixel == 32 &&
        img.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row = imageBuffer_.data() + (y - r.top) * (img.bytes_per_line / 4);
        for (int x = r.left; x < r.right; ++x) {
            std::uint8_t c = surface_.at(x, y);
            if (!Opaque(c)) c = gfx::Black;  // outside the shape, but never garbage
            if (direct)
                row[x - r.left] = static_cast<std::uint32_t>(pixel_[c]);
            else
                XPutPixel(&img, x - r.left, y - r.top, pixel_[c]);
        }
    }
}

void SpriteLayer::putPixels(const gfx::Rect& r) {
    Display* d = conn_.display();
    int screen = conn_.screen();
    XImage* img = XCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, 0,
                               nullptr, r.width(), r.height(), 32, 0);
    if (!img) return;
    imageBuffer_.resize((static_cast<std::size_t>(img->bytes_per_line) * r.height() + 3) / 4);
    img->data = reinterpret_cast<char*>(imageBuffer_.data());
    fillImage(*img, r);
    XPutImage(d, picture_, gc_, img, 0, 0, r.left, r.top, r.width(), r.height());
    img->data = nullptr;  // ours, not Xlib's to free
    XDestroyImage(img);
}

}  // namespace platform::x11
