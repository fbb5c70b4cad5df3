// The pictures of the icons drawn on the desktop, kept by the X server.
//
// A roach's step draws one icon whole on bare desktop; sending those pixels
// again each step would cost a 4 kB image.  Instead each picture goes to
// the server once, as a pixmap, and its opaque pixels are worked out once,
// as the rectangles that shape a window to them; a sprite that the surface
// shows exactly as its icon (every opaque pixel of the icon, nothing where
// the icon is transparent) is shown with those.  (The shape goes as
// rectangles rather than as a bitmap on the server: Xlib loads the cursor
// library into any program that makes a bitmap.)
// An entry keeps its own copy of the picture it was made from, and the
// check compares the surface with that copy, never with the icon, so a
// picture that went away or changed cannot put wrong pixels on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/x11/connection.h"
#include "platform/x11/pictures.h"

namespace platform::x11 {

class IconPixmaps {
public:
    static constexpr int kNone = -1;

    // writer: sends each picture, once, each pixel as a scale x scale block.
    IconPixmaps(Connection& conn, XWindow like, GC gc, PictureWriter& writer, int scale = 1);
    ~IconPixmaps();
    IconPixmaps(const IconPixmaps&) = delete;
    IconPixmaps& operator=(const IconPixmaps&) = delete;

    // The entry for this picture, made and sent on first sight; kNone when
    // there is no room for another.  Cheap when the picture was seen before.
    int entry(const gfx::Icon& icon);
    // Whether the surface shows exactly the entry's picture with its corner at r.
    bool shownAt(int entry, const gfx::Surface& s, const gfx::Rect& r) const;
    // The entry's picture, on the server, and its opaque pixels, in rows
    // from top to bottom (YXSorted), both at the scale.
    Pixmap picture(int entry) const;
    const std::vector<XRectangle>& shape(int entry) const;

private:
    struct Entry {
        int width = 0, height = 0;
        std::vector<std::uint8_t> look;  // palette index per pixel, 16 where transparent
        Pixmap pixmap = 0;
        std::vector<XRectangle> shape;
    };
    static std::vector<std::uint8_t> LookOf(const gfx::Icon& icon);
    void send(Entry& e, const gfx::Surface& picture);

    Connection& conn_;
    XWindow like_;
    GC gc_;
    PictureWriter& writer_;
    int scale_;
    std::vector<Entry> entries_;
    std::map<const gfx::Icon*, int> byPicture_;
};

}  // namespace platform::x11
