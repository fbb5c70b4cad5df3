#include "platform/wayland/sprite_layer.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/core/ticks.h"
#include "platform/gfx/opaque_runs.h"
#include "platform/wayland/connection.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/surface_map.h"
#include "platform/win16.h"

namespace platform::wayland {

namespace {

// A compositor may hold back the frame callback of a surface it does not
// show (every window over it); the sprites' changes must not wait for it
// for ever.
constexpr std::int32_t kFrameWaitMs = 250;

}  // namespace

struct SpriteLayer::OnOutput {
    SpriteLayer* layer = nullptr;
    wl_output* output = nullptr;
    int outputScale = 1;
    gfx::Rect area;  // its part of the screen, in the program's pixels
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* role = nullptr;
    bool configured = false;
    bool closed = false;
    int width = 0, height = 0;  // as configured, in logical pixels
    wl_callback* frame = nullptr;
    std::uint32_t committedAt = 0;
    std::unique_ptr<BufferPair> buffers;
    gfx::Region unsent;            // changed since the last commit, in screen coordinates
    std::vector<gfx::Rect> input;  // the input region last sent, in surface coordinates
    bool inputSent = false;

    // Program pixels to buffer pixels.
    int k() const { return layer->scale_ * outputScale; }

    ~OnOutput() {
        if (frame) wl_callback_destroy(frame);
        buffers.reset();
        if (role) zwlr_layer_surface_v1_destroy(role);
        if (surface) {
            layer->map_.erase(surface);
            wl_surface_destroy(surface);
        }
    }
};

struct SpriteLayer::Listeners {
    static void configure(void* data, zwlr_layer_surface_v1* role, std::uint32_t serial,
                          std::uint32_t w, std::uint32_t h) {
        auto& o = *static_cast<OnOutput*>(data);
        zwlr_layer_surface_v1_ack_configure(role, serial);
        int width = static_cast<int>(w), height = static_cast<int>(h);
        if (o.configured && width == o.width && height == o.height) return;
        o.configured = true;
        o.width = width;
        o.height = height;
        // All of it is drawn again, at its new size.
        o.area.right = o.area.left + width / o.layer->scale_;
        o.area.bottom = o.area.top + height / o.layer->scale_;
        o.unsent.add(o.area);
    }
    static void closed(void* data, zwlr_layer_surface_v1*) {
        static_cast<OnOutput*>(data)->closed = true;
    }
    static void frameDone(void* data, wl_callback* cb, std::uint32_t) {
        auto& o = *static_cast<OnOutput*>(data);
        wl_callback_destroy(cb);
        if (o.frame == cb) o.frame = nullptr;
    }

    static constexpr zwlr_layer_surface_v1_listener kRole = {&configure, &closed};
    static constexpr wl_callback_listener kFrame = {&frameDone};
};

SpriteLayer::SpriteLayer(Connection& conn, SurfaceMap& map, int scale)
    : conn_(conn), map_(map), scale_(std::max(1, scale)) {
    outputsChanged();
}

void SpriteLayer::show() {
    shown_ = true;
    makeSurfaces();
}

SpriteLayer::~SpriteLayer() = default;

bool SpriteLayer::outputsChanged() {
    int w = 0, h = 0;
    for (const Output& o : conn_.globals().outputs) {
        w = std::max(w, o.rect.right / scale_);
        h = std::max(h, o.rect.bottom / scale_);
    }
    if (w <= 0 || h <= 0) w = surface_.width(), h = surface_.height();  // none yet: keep it
    bool resized = w != surface_.width() || h != surface_.height();
    if (resized) {
        gfx::Surface bigger = gfx::Surface::Sparse(w, h, gfx::kNoColor);
        gfx::Rect keep = bigger.bounds().intersect(surface_.bounds());
        for (int y = keep.top; y < keep.bottom; ++y)
            for (int x = keep.left; x < keep.right; ++x) {
                std::uint8_t c = surface_.at(x, y);
                if (c != gfx::kNoColor) bigger.set(x, y, c);
            }
        surface_ = std::move(bigger);
    }
    if (shown_) makeSurfaces();
    return resized;
}

// One layer surface per output, made anew when the outputs change: a layer
// surface belongs to one output for its whole life.
void SpriteLayer::makeSurfaces() {
    outputs_.clear();
    const Globals& g = conn_.globals();
    for (const Output& out : g.outputs) {
        if (out.rect.empty()) continue;
        auto o = std::make_unique<OnOutput>();
        o->layer = this;
        o->output = out.output;
        o->outputScale = std::max(1, out.scale);
        o->area = {out.rect.left / scale_, out.rect.top / scale_, out.rect.right / scale_,
                   out.rect.bottom / scale_};
        o->buffers = std::make_unique<BufferPair>(g.shm);
        o->surface = wl_compositor_create_surface(g.compositor);
        o->role = zwlr_layer_shell_v1_get_layer_surface(g.layerShell, o->surface, out.output,
                                                        ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM,
                                                        "skittrax-sprites");
        zwlr_layer_surface_v1_add_listener(o->role, &Listeners::kRole, o.get());
        zwlr_layer_surface_v1_set_anchor(
            o->role, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(o->role, 0, 0);
        zwlr_layer_surface_v1_set_exclusive_zone(o->role, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            o->role, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        // Until a sprite is shown, no press is ours: without a region of its
        // own a surface takes input everywhere, which here is everywhere.
        wl_region* none = wl_compositor_create_region(g.compositor);
        wl_surface_set_input_region(o->surface, none);
        wl_region_destroy(none);
        o->inputSent = true;
        if (o->outputScale > 1 && wl_surface_get_version(o->surface) >= 3)
            wl_surface_set_buffer_scale(o->surface, o->outputScale);
        else
            o->outputScale = 1;
        wl_surface_commit(o->surface);  // asks for the first configure
        map_.set(o->surface, SurfacePlace{GetDesktopWindow(), o->area.left, o->area.top, scale_});
        outputs_.push_back(std::move(o));
    }
}

void SpriteLayer::changed(const gfx::Region& area) {
    changed_.add(area);
}

void SpriteLayer::spriteDrawn(const gfx::Rect& rect) {
    if (std::find(sprites_.begin(), sprites_.end(), rect) == sprites_.end())
        sprites_.push_back(rect);
}

// A sprite whose pixels are all gone (erased, or drawn over by newer ones)
// no longer takes presses.
void SpriteLayer::dropGoneSprites() {
    const gfx::Rect screen = surface_.bounds();
    std::erase_if(sprites_, [&](const gfx::Rect& r) {
        bool touched = false;
        for (const gfx::Rect& c : changed_.rects())
            if (!c.intersect(r).empty()) touched = true;
        if (!touched) return false;
        gfx::Rect in = r.intersect(screen);
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left; x < in.right; ++x)
                if (surface_.at(x, y) != gfx::kNoColor) return false;
        return true;
    });
}

std::vector<gfx::Rect> SpriteLayer::inputFor(const OnOutput& o) const {
    std::vector<gfx::Rect> screen;
    for (const gfx::Rect& s : sprites_) {
        gfx::OpaqueRuns(surface_, s.intersect(o.area), screen);
        if (screen.size() > kMaxInputRects) break;
    }
    if (screen.size() > kMaxInputRects) {
        screen.clear();
        for (const gfx::Rect& s : sprites_)
            if (gfx::Rect r = s.intersect(o.area); !r.empty()) screen.push_back(r);
    }
    std::vector<gfx::Rect> rects;
    rects.reserve(screen.size());
    for (const gfx::Rect& r : screen)
        rects.push_back({(r.left - o.area.left) * scale_, (r.top - o.area.top) * scale_,
                         (r.right - o.area.left) * scale_, (r.bottom - o.area.top) * scale_});
    return rects;
}

std::optional<std::uint32_t> SpriteLayer::push(std::uint32_t now) {
    if (!changed_.empty()) {
        dropGoneSprites();
        for (auto& o : outputs_) {
            gfx::Region part = changed_;
            part.intersect(o->area);
            o->unsent.add(part);
        }
        changed_.clear();
    }
    std::optional<std::uint32_t> again;
    for (auto& o : outputs_) {
        if (send(*o, now) || o->unsent.empty()) continue;
        std::uint32_t due = o->committedAt + kFrameWaitMs;
        if (!again || TickDiff(due, *again) < 0) again = due;
    }
    return again;
}

// Draws what changed into a free buffer and commits it.  Returns whether
// nothing is left to send on this output.
bool SpriteLayer::send(OnOutput& o, std::uint32_t now) {
    if (o.unsent.empty()) return true;
    if (!o.configured || o.closed) return true;  // drawn whole once configured
    if (o.frame) {
        if (TickDiff(now, o.committedAt) < kFrameWaitMs) return false;
        wl_callback_destroy(o.frame);  // its done, should it come, is not waited for
        o.frame = nullptr;
    }
    const int k = o.k();
    const int bw = o.width * o.outputScale, bh = o.height * o.outputScale;
    ShmBuffer* buf = o.buffers->free(bw, bh);
    if (!buf) return false;
    for (const gfx::Rect& r : o.unsent.rects())
        o.buffers->damage({(r.left - o.area.left) * k, (r.top - o.area.top) * k,
                           (r.right - o.area.left) * k, (r.bottom - o.area.top) * k});
    o.unsent.clear();

    // What this buffer missed, redrawn and sent as damage.
    const gfx::Region redrawn = buf->refresh(surface_, o.area, k, row_);
    for (const gfx::Rect& r : redrawn.rects())
        wl_surface_damage_buffer(o.surface, (r.left - o.area.left) * k, (r.top - o.area.top) * k,
                                 r.width() * k, r.height() * k);

    std::vector<gfx::Rect> input = inputFor(o);
    if (input != o.input || !o.inputSent) {
        wl_region* region = wl_compositor_create_region(conn_.globals().compositor);
        for (const gfx::Rect& r : input)
            wl_region_add(region, r.left, r.top, r.width(), r.height());
        wl_surface_set_input_region(o.surface, region);
        wl_region_destroy(region);
        o.input = std::move(input);
        o.inputSent = true;
    }

    wl_surface_attach(o.surface, buf->buffer(), 0, 0);
    o.frame = wl_surface_frame(o.surface);
    wl_callback_add_listener(o.frame, &Listeners::kFrame, &o);
    wl_surface_commit(o.surface);
    buf->attached();
    o.committedAt = now;
    return true;
}

}  // namespace platform::wayland
