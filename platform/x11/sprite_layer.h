// The desktop layer: where the sprites drawn on the desktop are seen.
//
// The program draws its sprites on the desktop window; the picture it
// draws into is a screen-sized surface of palette indices, painted by the
// core's desktop DC, with gfx::kNoColor for "no sprite here".  On the screen each
// sprite is a small window of ours: override-redirect (no manager frames
// it, tiles it or copies its shape), of the default visual, the size of the
// sprite, kept below every application window and above the desktop.
//
// A sprite shown exactly as its icon (every opaque pixel of the icon,
// nothing where the icon is transparent, no newer sprite over it: the usual
// roach on bare desktop)
// has the icon's picture as its window's background and the icon's opaque
// pixels as its shape, both made once per icon, so a step in the same
// heading costs an XMoveWindow.  A step in a new heading takes a window off
// the screen (a spare, best one with that picture already), sets its
// background, shape and place there, maps it and unmaps the old one: the
// server repaints the desktop behind a shaped window once, where changing
// the shape of the window on the screen and moving it would have it
// repaint twice, and that painting is most of what sprites cost it.  The
// newest sprite owns its whole rectangle; an older one only
// what newer ones leave it.  A sprite that is only partly left (an erase
// that covered part of it, another sprite drawn over it) shows what the
// surface holds in the part it owns: its window gets a picture of its own
// and a shape of the surface's opaque pixels there, so what the screen
// shows stays exactly what the program's desktop holds, whichever window
// lies on top.  A
// sprite with no pixel left gives its window back to the pool (unmapped);
// a sprite drawn in the same batch with the same picture takes it again,
// which makes a step a move.  No request waits for a reply.  Those choices
// are made on plain values in sprite_plan.h; this class carries them out.
//
// A press on a sprite's opaque pixels reaches us through its window; every
// other press goes where it always went.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/x11/connection.h"
#include "platform/x11/icon_pixmaps.h"
#include "platform/x11/pictures.h"
#include "platform/x11/scale.h"
#include "platform/x11/sprite_plan.h"
#include "platform/x11/stacking.h"

namespace platform::x11 {

class SpriteLayer {
public:
    // The screen's size and every rectangle are the program's pixels; the
    // windows are `scale` times as large.
    // created: told of each new sprite window before it is first mapped.
    // erased: told of each sprite's rectangle once none of its pixels is left.
    SpriteLayer(Connection& conn, PictureWriter& writer, Scale scale, int screenWidth,
                int screenHeight, std::function<void(XWindow)> created,
                std::function<void(const gfx::Rect&)> erased);
    ~SpriteLayer();
    SpriteLayer(const SpriteLayer&) = delete;
    SpriteLayer& operator=(const SpriteLayer&) = delete;

    gfx::Surface& surface() { return surface_; }

    void resize(int screenWidth, int screenHeight);

    // The picture changed over this area (screen coordinates).
    void changed(const gfx::Region& area);
    // A sprite was drawn here, of this picture when it is an icon.
    void spriteDrawn(const gfx::Rect& rect, const gfx::Icon* picture = nullptr);
    // Sends what changed since the last push.  New windows are put in place
    // (asked of `place` only then) before they are mapped.  Returns how many
    // windows were moved.
    int push(const std::function<SpritePlace()>& place);
    // Puts every sprite window back in place: one request, two at most.
    void restack(const SpritePlace& place);

private:
    // A window of the pool; what it shows is its PoolSlot (sprite_plan.h),
    // kept beside it in slots_.
    struct Shown {
        XWindow id = 0;
        gfx::Rect rect;  // where it is now, in the program's pixels
        Pixmap own = 0;  // its own picture, for a sprite partly left
        int ownWidth = 0, ownHeight = 0;
    };
    // A sprite on the desktop and, once shown, its window.
    struct Sprite {
        gfx::Rect rect;
        int icon = IconPixmaps::kNone;  // the picture last drawn there whole
        bool touched = true;
        int shown = -1;  // index into pool_
    };

    int takeWindow(int icon, bool whole, const std::vector<int>& freed);
    void placeNew(std::size_t from, const std::function<SpritePlace()>& place);
    bool show(Sprite& s, bool whole, const std::vector<gfx::Rect>& part);
    void showOwnPicture(Shown& w, const gfx::Rect& rect, const std::vector<gfx::Rect>& part);

    // Enough for ten roaches and a splat, and spares to hold each picture
    // about three times over: roaches that make for one cover often turn
    // the same way together.
    static constexpr std::size_t kMaxWindows = 48;
    static constexpr unsigned kPushesPerRelease = 25;  // 2 to 3 s of running roaches

    Connection& conn_;
    PictureWriter& writer_;
    Scale scale_;
    GC gc_ = nullptr;
    gfx::Surface surface_;  // sparse: blank (gfx::kNoColor) pages cost nothing
    unsigned pushes_ = 0;
    std::optional<IconPixmaps> icons_;
    gfx::Region changed_;
    std::vector<Sprite> sprites_;
    std::vector<Shown> pool_;
    std::vector<PoolSlot> slots_;         // one a window of pool_
    std::vector<PlannedSprite> planned_;  // scratch: the sprites as the plan sees them
    SpritePlan plan_;                     // scratch: what each sprite shows
    std::vector<XRectangle> request_;  // scratch: a shape request
    std::vector<XWindow> order_;       // scratch: a restack request
    std::function<void(XWindow)> created_;
    std::function<void(const gfx::Rect&)> erased_;
};

}  // namespace platform::x11
