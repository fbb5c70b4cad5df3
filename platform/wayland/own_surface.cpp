#include "platform/wayland/own_surface.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/gfx/opaque_runs.h"
#include "xdg-shell-client-protocol.h"
// The layer shell's generated header names an argument "namespace", which
// C++ reserves.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

namespace platform::wayland {

namespace {

constexpr std::uint32_t kSlideAndFlip = XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y;

}  // namespace

OwnSurface::OwnSurface(const Globals& g, Kind kind, const gfx::Surface& picture,
                       const gfx::Rect& area, int scale, int bufferScale)
    : g_(g),
      kind_(kind),
      picture_(picture),
      area_(area),
      scale_(std::max(1, scale)),
      bufferScale_(std::max(1, bufferScale)),
      surface_(wl_compositor_create_surface(g.compositor)),
      buffers_(g.shm) {
    wl_surface_set_buffer_scale(surface_, bufferScale_);
    int s = scale_ * bufferScale_;
    unsent_.add(gfx::Rect{0, 0, picture.width() * s, picture.height() * s});
}

OwnSurface::~OwnSurface() {
    if (frame_) wl_callback_destroy(frame_);
    if (popup_) xdg_popup_destroy(popup_);
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    if (xdg_) xdg_surface_destroy(xdg_);
    if (layer_) zwlr_layer_surface_v1_destroy(layer_);
    wl_surface_destroy(surface_);
}

// ---- the roles

void OwnSurface::beIcon(const Output& output, const IconPlace& place) {
    static constexpr zwlr_layer_surface_v1_listener kListener{&OwnSurface::onLayerConfigure,
                                                              &OwnSurface::onLayerClosed};
    layer_ = zwlr_layer_shell_v1_get_layer_surface(
        g_.layerShell, surface_, output.output, ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM, "skittrax-icon");
    zwlr_layer_surface_v1_add_listener(layer_, &kListener, this);
    zwlr_layer_surface_v1_set_anchor(
        layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // Panels keep their room and the icon keeps its place: it takes none.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    // The icon's menu takes the keyboard by its grab; the icon itself only
    // when the user clicks it, never by being there (version 4 and later;
    // before, "none" is all that does not take every key).
    if (zwlr_layer_surface_v1_get_version(layer_) >= 4)
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND);
    moveIcon(place);
    setInputToOpaque();
    wl_surface_commit(surface_);  // no buffer: asks for the first configure
}

void OwnSurface::moveIcon(const IconPlace& place) {
    if (!layer_) return;
    zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(place.width),
                                   static_cast<std::uint32_t>(place.height));
    zwlr_layer_surface_v1_set_margin(layer_, place.marginTop, 0, 0, place.marginLeft);
    area_ = place.area;
    if (configured_) wl_surface_commit(surface_);
}

void OwnSurface::makeXdgSurface() {
    static constexpr xdg_surface_listener kListener{&OwnSurface::onXdgConfigure};
    xdg_ = xdg_wm_base_get_xdg_surface(g_.wmBase, surface_);
    xdg_surface_add_listener(xdg_, &kListener, this);
}

void OwnSurface::beBox(const std::string& title, Ended close) {
    static constexpr xdg_toplevel_listener kListener{
        &OwnSurface::onToplevelConfigure, &OwnSurface::onToplevelClose,
        &OwnSurface::onToplevelBounds, &OwnSurface::onToplevelCapabilities};
    ended_ = std::move(close);
    title_ = title;
    makeXdgSurface();
    toplevel_ = xdg_surface_get_toplevel(xdg_);
    xdg_toplevel_add_listener(toplevel_, &kListener, this);
    xdg_toplevel_set_title(toplevel_, title.c_str());
    xdg_toplevel_set_app_id(toplevel_, "skittrax");
    // A box has the size its template gives it.  The same least and most
    // size is also what makes sway and i3 float a window instead of tiling it.
    int w = area_.width() * scale_, h = area_.height() * scale_;
    xdg_toplevel_set_min_size(toplevel_, w, h);
    xdg_toplevel_set_max_size(toplevel_, w, h);
    wl_surface_commit(surface_);
}

bool OwnSurface::beMenu(OwnSurface& parent, const gfx::Rect& parentArea, unsigned pressSerial,
                        Ended done) {
    static constexpr xdg_popup_listener kListener{
        &OwnSurface::onPopupConfigure, &OwnSurface::onPopupDone, &OwnSurface::onPopupRepositioned};
    if (!parent.layer_ && !parent.xdg_) return false;
    ended_ = std::move(done);
    makeXdgSurface();
    xdg_positioner* pos = xdg_wm_base_create_positioner(g_.wmBase);
    xdg_positioner_set_size(pos, area_.width() * scale_, area_.height() * scale_);
    // The menu's corner where the core put it, relative to the parent; the
    // compositor slides or flips it to keep it on the output.
    int x = (area_.left - parentArea.left) * scale_, y = (area_.top - parentArea.top) * scale_;
    xdg_positioner_set_anchor_rect(pos, x, y, 1, 1);
    xdg_positioner_set_anchor(pos, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(pos, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(pos, kSlideAndFlip);
    popup_ = xdg_surface_get_popup(xdg_, parent.layer_ ? nullptr : parent.xdg_, pos);
    xdg_positioner_destroy(pos);
    // A layer surface has no xdg_surface: its popups are made without a
    // parent and given to it here.
    if (parent.layer_) zwlr_layer_surface_v1_get_popup(parent.layer_, popup_);
    xdg_popup_add_listener(popup_, &kListener, this);
    // A grab the compositor refuses (the serial is not of its latest press)
    // ends the popup at once with popup_done: the menu closes as if the
    // press had gone elsewhere.  With no press yet (serial 0) the menu shows
    // without one rather than not at all.
    if (g_.seat && pressSerial != 0) xdg_popup_grab(popup_, g_.seat, pressSerial);
    wl_surface_commit(surface_);
    return true;
}

void OwnSurface::beginMove(unsigned pressSerial) {
    if (toplevel_ && g_.seat) xdg_toplevel_move(toplevel_, g_.seat, pressSerial);
}

// ---- the compositor's events

void OwnSurface::onLayerConfigure(void* data, zwlr_layer_surface_v1* l, std::uint32_t serial,
                                  std::uint32_t, std::uint32_t) {
    auto* self = static_cast<OwnSurface*>(data);
    zwlr_layer_surface_v1_ack_configure(l, serial);
    self->configured_ = true;
    self->push();
}

// The output went: the icon is made again by its owner on the next change.
void OwnSurface::onLayerClosed(void* data, zwlr_layer_surface_v1*) {
    auto* self = static_cast<OwnSurface*>(data);
    self->configured_ = false;
}

void OwnSurface::onXdgConfigure(void* data, xdg_surface* s, std::uint32_t serial) {
    auto* self = static_cast<OwnSurface*>(data);
    xdg_surface_ack_configure(s, serial);
    self->configured_ = true;
    self->push();
}

// A size the compositor proposes is not taken: a box has its own.
void OwnSurface::onToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}

void OwnSurface::onToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}

void OwnSurface::onToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

void OwnSurface::onToplevelClose(void* data, xdg_toplevel*) {
    auto* self = static_cast<OwnSurface*>(data);
    if (self->ended_) self->ended_();
}

void OwnSurface::onPopupConfigure(void*, xdg_popup*, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t) {}

void OwnSurface::onPopupDone(void* data, xdg_popup*) {
    auto* self = static_cast<OwnSurface*>(data);
    if (self->ended_) self->ended_();
}

void OwnSurface::onPopupRepositioned(void*, xdg_popup*, std::uint32_t) {}

void OwnSurface::onFrame(void* data, wl_callback* cb, std::uint32_t) {
    auto* self = static_cast<OwnSurface*>(data);
    wl_callback_destroy(cb);
    self->frame_ = nullptr;
    if (!self->unsent_.empty()) self->push();
}

// ---- pixels

void OwnSurface::changed(const gfx::Region& screenArea) {
    gfx::Region r = screenArea;
    r.intersect(area_);
    if (r.empty()) return;
    r.offset(-area_.left, -area_.top);
    int s = scale_ * bufferScale_;
    for (const gfx::Rect& rect : r.rects()) {
        gfx::Rect b{rect.left * s, rect.top * s, rect.right * s, rect.bottom * s};
        buffers_.damage(b);
        unsent_.add(b);
    }
}

// Only an icon is shaped: the press on a corner its picture leaves clear,
// or on the gap beside a short title, goes to the desktop beneath.
void OwnSurface::setInputToOpaque() {
    std::vector<gfx::Rect> runs;
    gfx::OpaqueRuns(picture_, gfx::Rect{0, 0, picture_.width(), picture_.height()}, runs);
    wl_region* region = wl_compositor_create_region(g_.compositor);
    for (const gfx::Rect& r : runs)
        wl_region_add(region, r.left * scale_, r.top * scale_, r.width() * scale_,
                      r.height() * scale_);
    wl_surface_set_input_region(surface_, region);
    wl_region_destroy(region);
}

void OwnSurface::push() {
    if (!configured_ || frame_ || unsent_.empty()) return;
    int s = scale_ * bufferScale_;
    ShmBuffer* b = buffers_.free(picture_.width() * s, picture_.height() * s);
    if (!b) return;  // both with the compositor: the next frame callback comes back here
    b->refresh(picture_, picture_.bounds(), s, row_);
    if (kind_ == Kind::Icon) setInputToOpaque();
    wl_surface_attach(surface_, b->buffer(), 0, 0);
    for (const gfx::Rect& r : unsent_.rects())
        wl_surface_damage_buffer(surface_, r.left, r.top, r.width(), r.height());
    unsent_.clear();
    static constexpr wl_callback_listener kFrame{&OwnSurface::onFrame};
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &kFrame, this);
    b->attached();
    wl_surface_commit(surface_);
}

}  // namespace platform::wayland
