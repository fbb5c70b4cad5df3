// One window of ours shown on Wayland: a wl_surface with the role that fits
// it, and the buffers its picture is sent in.
//
// The picture (palette indices over the window's area, in the program's
// pixels) belongs to OwnSurfaces and outlives a surface: a hidden window
// keeps what it showed.  Here it is written into one of two shared buffers,
// only where it changed, and committed at most once a frame: a change that
// comes while the compositor has not yet shown the last one waits for its
// frame callback.  A surface with a shell role may not get a buffer before
// the compositor's first configure has been acknowledged; changes wait for
// that too.
//
// The roles:
//   icon   a layer surface on the BOTTOM layer of the first output, below
//          every window as an icon lay on the old desktop, placed by margins
//          from the output's corner
//   menu   an xdg_popup of the icon's layer surface (or of a box's
//          xdg_surface), holding the pointer and the keyboard by a grab on
//          the press that opened it; the compositor ends it when a press
//          lands elsewhere
//   box    an xdg_toplevel of a fixed size, so that tiling compositors float
//          it; we draw its frame and caption ourselves
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/icon_place.h"
#include "platform/wayland/shm_buffer.h"

struct wl_array;
struct wl_callback;
struct wl_surface;
struct xdg_popup;
struct xdg_positioner;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;

namespace platform::wayland {

class OwnSurface {
public:
    enum class Kind { Icon, Menu, Box };

    // What the compositor asked of a surface: a box's close (its title bar's
    // close button, Alt+F4), a menu's end (a press outside it).
    using Ended = std::function<void()>;

    // picture: the window's picture, kept by the caller for as long as this
    // lives; area: the screen rectangle it covers, in the program's pixels;
    // scale: logical pixels per program pixel; bufferScale: the output's.
    OwnSurface(const Globals& g, Kind kind, const gfx::Surface& picture, const gfx::Rect& area,
               int scale, int bufferScale);
    ~OwnSurface();
    OwnSurface(const OwnSurface&) = delete;
    OwnSurface& operator=(const OwnSurface&) = delete;

    // The roles; one of them is given once, right after construction.
    void beIcon(const Output& output, const IconPlace& place);
    void beBox(const std::string& title, Ended close);
    // false when the parent can hold no popup.
    bool beMenu(OwnSurface& parent, const gfx::Rect& parentArea, unsigned pressSerial, Ended done);

    Kind kind() const { return kind_; }
    // A box's title, as the compositor was given it.
    const std::string& title() const { return title_; }
    wl_surface* surface() const { return surface_; }
    const gfx::Rect& area() const { return area_; }

    // The icon moved on its output (its picture is the same size).
    void moveIcon(const IconPlace& place);
    // A box moved: the compositor keeps it where it is, but the picture's
    // origin follows.
    void moveTo(const gfx::Rect& area) { area_ = area; }

    // A box: the compositor moves it with the pointer from the press of
    // this serial until the button comes up.
    void beginMove(unsigned pressSerial);

    // The picture changed over this screen area; sent with the next commit.
    void changed(const gfx::Region& screenArea);
    // Sends what changed, when the compositor may take it.
    void push();

private:
    static void onFrame(void* data, wl_callback* cb, std::uint32_t time);
    static void onLayerConfigure(void* data, zwlr_layer_surface_v1* l, std::uint32_t serial,
                                 std::uint32_t w, std::uint32_t h);
    static void onLayerClosed(void* data, zwlr_layer_surface_v1* l);
    static void onXdgConfigure(void* data, xdg_surface* s, std::uint32_t serial);
    static void onToplevelConfigure(void* data, xdg_toplevel* t, std::int32_t w, std::int32_t h,
                                    wl_array* states);
    static void onToplevelClose(void* data, xdg_toplevel* t);
    static void onToplevelBounds(void* data, xdg_toplevel* t, std::int32_t w, std::int32_t h);
    static void onToplevelCapabilities(void* data, xdg_toplevel* t, wl_array* caps);
    static void onPopupConfigure(void* data, xdg_popup* p, std::int32_t x, std::int32_t y,
                                 std::int32_t w, std::int32_t h);
    static void onPopupDone(void* data, xdg_popup* p);
    static void onPopupRepositioned(void* data, xdg_popup* p, std::uint32_t token);

    void makeXdgSurface();
    void setInputToOpaque();

    const Globals& g_;
    Kind kind_;
    const gfx::Surface& picture_;
    gfx::Rect area_;
    std::string title_;
    int scale_, bufferScale_;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    xdg_surface* xdg_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    xdg_popup* popup_ = nullptr;
    wl_callback* frame_ = nullptr;
    Ended ended_;
    bool configured_ = false;
    BufferPair buffers_;
    gfx::Region unsent_;  // buffer pixels changed since the last commit
    std::vector<std::uint8_t> row_;
};

}  // namespace platform::wayland
