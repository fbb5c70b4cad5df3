// The desktop layer on Wayland: where the sprites drawn on the desktop are
// seen.
//
// The program draws its sprites on the desktop window, into a screen-sized
// surface of palette indices with gfx::kNoColor for "no sprite here".  On the
// screen that surface is one layer-shell surface per output, on the BOTTOM
// layer: above the wallpaper, below every window, so the compositor itself
// hides a roach under whatever window lies over it.  Each is anchored to all
// four edges with an exclusive zone of -1 (a panel does not push it aside)
// and never takes the keyboard.
//
// Its buffers are transparent but for the sprites, and its input region is
// the sprites' opaque pixels (their rectangles, when the pixels would take
// more than kMaxInputRects rectangles): a press there reaches us, every
// other press, the corners around a roach's legs included, goes to what lies
// beneath.  Only what changed is drawn and sent (damage in
// buffer pixels), into one of two reused shared-memory buffers, and a
// surface commits again only after the compositor's frame callback for the
// last commit: running roaches change the picture far more often than a
// screen shows it, and what changes in between goes out together.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace platform::wayland {

class Connection;
class SurfaceMap;

class SpriteLayer {
public:
    // The most rectangles an input region is sent in: beyond it, each
    // sprite's rectangle stands for its pixels.
    static constexpr std::size_t kMaxInputRects = 512;

    // scale: logical pixels per pixel of the program's.
    SpriteLayer(Connection& conn, SurfaceMap& map, int scale);
    ~SpriteLayer();
    SpriteLayer(const SpriteLayer&) = delete;
    SpriteLayer& operator=(const SpriteLayer&) = delete;

    gfx::Surface& surface() { return surface_; }
    // The screen in the program's pixels: from the layout's corner to the
    // farthest output's edge.
    int width() const { return surface_.width(); }
    int height() const { return surface_.height(); }

    // Puts the layer on the screen, once the layer's context is current (its
    // surfaces show the desktop window).
    void show();

    // The outputs changed: one surface per output again, the picture resized
    // to the new screen.  Returns whether the screen's size changed.
    bool outputsChanged();

    // The picture changed over this area (screen coordinates).
    void changed(const gfx::Region& area);
    // A sprite was drawn here: presses on it are ours until it is gone.
    void spriteDrawn(const gfx::Rect& rect);
    // Sends what changed, on every output whose last frame was shown.
    // Returns when it should be called again although nothing arrived from
    // the compositor (a frame callback that never came), on now()'s clock.
    std::optional<std::uint32_t> push(std::uint32_t now);

    // Whether a sprite is on the picture now.
    bool anySprite() const { return !sprites_.empty(); }

private:
    struct OnOutput;
    struct Listeners;

    void makeSurfaces();
    void dropGoneSprites();
    std::vector<gfx::Rect> inputFor(const OnOutput& o) const;
    bool send(OnOutput& o, std::uint32_t now);

    Connection& conn_;
    SurfaceMap& map_;
    int scale_;
    gfx::Surface surface_;
    bool shown_ = false;
    gfx::Region changed_;  // since the last push, in screen coordinates
    std::vector<gfx::Rect> sprites_;
    std::vector<std::unique_ptr<OnOutput>> outputs_;
    std::vector<std::uint8_t> row_;  // scratch for writing pixels
};

}  // namespace platform::wayland
