// The desktop layer: where the sprites drawn on the desktop are seen.
//
// Drawing on the root window is invisible under a compositing manager or a
// file manager's desktop window, so the sprites live in a window of our own:
// one pixel larger than the screen (a window exactly the screen's size and
// undecorated is taken by some managers for an old-style fullscreen window
// and raised), of the default visual, kept below every application window
// (_NET_WM_STATE_BELOW, on every workspace, no decorations, never focused),
// and shaped so that it consists of the sprites' pixels alone.  Everywhere
// else the real desktop shows through, and the application windows above
// hide the sprites for free.  Its input region is the sprites' rectangles: a
// press on a sprite reaches us, every other press goes where it always went.
//
// The picture is a screen-sized surface of palette indices, painted by the
// core's desktop DC; index kClear is "no sprite".  The server keeps a copy
// of it in a pixmap that is the window's background, so the server itself
// repaints whatever part of the window becomes visible: no Expose reaches
// us, which matters because a reparenting manager copies our shape to its
// frame only when it hears of a change, and every step would otherwise
// come back as a burst of Expose strips to answer.  Changes are collected
// and sent when the message loop runs dry, a batch at a time: the opaque
// pixels into the pixmap, the shape when it changed, the input region when
// the set of sprites changed, and a clear of the window there, which shows
// the new background.  No request waits for a reply.  Each sprite keeps the
// part of the shape it accounts for, read again from the surface only when
// a change touches its rectangle: a step reads two or three small
// rectangles, never the area a moved window uncovered.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/x11/connection.h"
#include "platform/x11/icon_pixmaps.h"
#include "platform/x11/pictures.h"

namespace platform::x11 {

class SpriteLayer {
public:
    static constexpr std::uint8_t kClear = kClearIndex;  // "no sprite here"

    // erased: told of each sprite's rectangle once none of its pixels is left.
    SpriteLayer(Connection& conn, PictureWriter& writer, int screenWidth, int screenHeight,
                std::function<void(const gfx::Rect&)> erased);
    ~SpriteLayer();
    SpriteLayer(const SpriteLayer&) = delete;
    SpriteLayer& operator=(const SpriteLayer&) = delete;

    XWindow window() const { return win_; }
    gfx::Surface& surface() { return surface_; }

    void map(bool wmPresent);
    // Puts the layer back under everything: through the window manager when
    // one runs, by itself otherwise.
    void lower(bool wmPresent);
    void resize(int screenWidth, int screenHeight);

    // The picture changed over this area (screen coordinates).
    void changed(const gfx::Region& area);
    // A sprite was drawn here, of this picture when it is an icon; its
    // rectangle joins the input region until none of its pixels is left.
    void spriteDrawn(const gfx::Rect& rect, const gfx::Icon* picture = nullptr);
    // Sends what changed since the last push.
    void push();

private:
    // A sprite's rectangle and, as last read from the surface, its opaque
    // pixels: the part of the shape it accounts for.
    struct Sprite {
        gfx::Rect rect;
        gfx::Rect opaque;  // the box around shape
        std::vector<XRectangle> shape;
        bool touched = false;
        int icon = IconPixmaps::kNone;  // the picture last drawn there whole
        bool copied = false;            // shown as that picture: its pixels go as a copy
    };

    bool rescan(Sprite& s);
    void changedBoxes(std::vector<gfx::Rect>& boxes) const;
    void copySprites(std::vector<gfx::Rect>& cleared);
    void forgetErasedSprites();
    void setShape();
    Pixmap makePicture(int width, int height);

    Connection& conn_;
    XWindow win_ = 0;
    Pixmap picture_ = 0;  // the window's background: the sprites as the server keeps them
    GC gc_ = nullptr;
    gfx::Surface surface_;
    PictureWriter& writer_;
    std::optional<IconPixmaps> icons_;
    gfx::Region changed_;          // shape and pixels to send
    std::vector<Sprite> sprites_;  // their rectangles are the input region
    bool shapeChanged_ = false;
    bool inputChanged_ = false;
    std::vector<gfx::Rect> runs_;      // scratch for rescan
    std::vector<XRectangle> request_;  // scratch for a shape request
    std::function<void(const gfx::Rect&)> erased_;
};

}  // namespace platform::x11
