// Pixels shared with the compositor.
//
// A wl_shm buffer lives in an anonymous file that client and compositor both
// map.  From the commit that shows it until the compositor's release event
// the compositor may read it at any time, so the client must not draw into
// it then.  A BufferPair keeps two buffers of one size and hands out one
// that is free: the other may be on screen.  Buffers are reused, never made
// anew for a frame; a new size makes both again.
//
// The format is ARGB8888, premultiplied: 0 is "nothing here" and the
// compositor shows what lies beneath (gfx::ArgbTable gives the values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

struct wl_buffer;
struct wl_shm;

namespace platform::wayland {

class ShmBuffer {
public:
    // An ARGB8888 buffer of this size, cleared to transparent.  Throws
    // std::runtime_error when no shared memory can be had.
    ShmBuffer(wl_shm* shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* buffer() const { return buffer_; }
    std::uint32_t* pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t stride() const { return static_cast<std::size_t>(width_); }  // in pixels

    // The compositor may be reading it: from attach() until its release.
    bool busy() const { return busy_; }
    // Call when the buffer is attached to a surface that is then committed.
    void attached() { busy_ = true; }

    // What changed on screen since this buffer was last drawn, so that a
    // reused buffer can be brought up to date by redrawing just that.
    gfx::Region& stale() { return stale_; }

    // Redraws what this buffer missed from a picture of palette indices,
    // each pixel as a scale x scale block: the buffer shows the picture's
    // `shown` area from its top-left corner.  Returns the picture's areas
    // drawn; the buffer is up to date after.  `row` is the caller's scratch.
    gfx::Region refresh(const gfx::Surface& picture, const gfx::Rect& shown, int scale,
                        std::vector<std::uint8_t>& row);

private:
    static void onRelease(void* data, wl_buffer* buffer);

    wl_buffer* buffer_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    int width_ = 0, height_ = 0;
    bool busy_ = false;
    gfx::Region stale_;
};

class BufferPair {
public:
    explicit BufferPair(wl_shm* shm) : shm_(shm) {}

    // A buffer of this size that the compositor is not reading, or nullptr
    // when both are busy (draw again after the next release or frame).  A
    // buffer made anew is all stale: its whole area must be drawn.
    ShmBuffer* free(int width, int height);

    // Something changed over this area: both buffers must redraw it before
    // they are shown again.
    void damage(const gfx::Rect& area);

private:
    wl_shm* shm_;
    std::unique_ptr<ShmBuffer> buffers_[2];
};

}  // namespace platform::wayland
