/*
 * Sends each icon to the server once and later tells by comparison whether a surface shows it.
 * entry() gives an index; shownAt() accepts any index and answers false for a bad one, while
 * picture() and shape() use it unchecked and so need one that is not kNone. Entries are only
 * appended, so an index stays good for the object's life, but a reference from shape() lasts only
 * until entry() next adds one.
 */
#include "platform/x11/icon_pixmaps.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/x11/shape.h"

namespace platform::x11 {

namespace {

constexpr std::size_t kMaxEntries = 64;  // a program's sprites use a few dozen pictures

}  // namespace

IconPixmaps::IconPixmaps(Connection& conn, XWindow like, GC gc, PictureWriter& writer, int scale)
    : conn_(conn), like_(like), gc_(gc), writer_(writer), scale_(scale) {}

IconPixmaps::~IconPixmaps() {
    if (!conn_.alive()) return;
    for (const Entry& e : entries_) XFreePixmap(conn_.display(), e.pixmap);
}

// The mask keeps opaque colours in 0..15, apart from the transparent mark: an opaque 18 becomes 2.
std::vector<std::uint8_t> IconPixmaps::LookOf(const gfx::Icon& icon) {
    std::vector<std::uint8_t> look(icon.pixels.size(), gfx::kNoColor);
    for (std::size_t i = 0; i < look.size(); ++i)
        if (icon.opaque[i]) look[i] = icon.pixels[i] & 15;
    return look;
}

// Found by the picture's address alone: were that address reused for
// another picture, the surface would not match the entry's look and the
// sprite's pixels would simply be sent as an image.
int IconPixmaps::entry(const gfx::Icon& icon) {
    auto found = byPicture_.find(&icon);
    if (found != byPicture_.end()) return found->second;
    // A refusal is not remembered, so the same picture is tried again at the next call; pictures
    // already in a full table are still found above.
    if (icon.width <= 0 || icon.height <= 0 || !conn_.alive() || entries_.size() >= kMaxEntries)
        return kNone;
    Entry e{icon.width, icon.height, LookOf(icon), 0, {}};
    gfx::Surface picture(icon.width, icon.height);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x)
            picture.set(x, y, e.look[static_cast<std::size_t>(y) * icon.width + x]);
    send(e, picture);
    entries_.push_back(std::move(e));
    int index = static_cast<int>(entries_.size() - 1);
    byPicture_[&icon] = index;
    return index;
}

void IconPixmaps::send(Entry& e, const gfx::Surface& picture) {
    Display* d = conn_.display();
    auto depth = static_cast<unsigned>(DefaultDepth(d, conn_.screen()));
    // Only the pixmap and the shape are scaled: a 32 x 32 icon at scale 2 makes a 64 x 64 pixmap,
    // while the entry's width, height and look stay in surface pixels.
    const int width = e.width * scale_, height = e.height * scale_;
    e.pixmap = XCreatePixmap(d, like_, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), depth);
    // transparent: black, never shown
    writer_.put(e.pixmap, gc_, picture, picture.bounds(), 0, 0, gfx::Black, scale_);
    e.shape = OpaqueShape(picture, Scale(scale_));
}

Pixmap IconPixmaps::picture(int entry) const {
    return entries_[static_cast<std::size_t>(entry)].pixmap;
}

const std::vector<XRectangle>& IconPixmaps::shape(int entry) const {
    return entries_[static_cast<std::size_t>(entry)].shape;
}

bool IconPixmaps::shownAt(int entry, const gfx::Surface& s, const gfx::Rect& r) const {
    if (entry < 0 || static_cast<std::size_t>(entry) >= entries_.size()) return false;
    const Entry& e = entries_[static_cast<std::size_t>(entry)];
    // r must lie wholly on the surface: at left 80, a 32 wide icon on a 100 wide surface is cut to
    // 20 and refused.
    if (r.width() != e.width || r.height() != e.height || !(r.intersect(s.bounds()) == r))
        return false;
    std::array<std::uint8_t, 256> row;  // no icon is wider
    if (static_cast<std::size_t>(e.width) > row.size()) return false;
    for (int y = 0; y < e.height; ++y) {
        s.readRow(r.left, r.top + y, e.width, row.data());
        if (std::memcmp(row.data(), e.look.data() + static_cast<std::size_t>(y) * e.width,
                        static_cast<std::size_t>(e.width)) != 0)
            return false;
    }
    return true;
}

}  // namespace platform::x11
