/*
 * Keeps pixel memory shared with the compositor and brings reused buffers up to date.
 * BufferPair::free gives an idle buffer, damage adds a changed area to the stale region of both,
 * and refresh redraws that region from the picture and empties it. attached() marks a buffer busy,
 * and onRelease, run when events are dispatched, makes it idle again. Damage must be added before
 * refresh, or that drawing misses the change.
 */
#include "platform/wayland/shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <wayland-client.h>

#include "platform/gfx/pixels32.h"

namespace platform::wayland {

namespace {

// An anonymous file of this size, sealed against shrinking (the compositor
// maps it too, and would be killed by SIGBUS if it shrank).
int SharedFile(std::size_t bytes) {
    int fd = memfd_create("skittrax-shm", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) throw std::runtime_error(std::string("memfd_create: ") + std::strerror(errno));
    int rc;
    do rc = ftruncate(fd, static_cast<off_t>(bytes));
    while (rc < 0 && errno == EINTR);
    if (rc < 0) {
        // close may change errno, so it is saved for the message.
        int e = errno;
        close(fd);
        throw std::runtime_error(std::string("shared memory: ") + std::strerror(e));
    }
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    return fd;
}

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, int width, int height) : width_(width), height_(height) {
    // The limit keeps the byte count within the protocol's signed 32-bit size: 16384 x 16384 x 4
    // is 1073741824, below 2147483647.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::runtime_error("shared memory: no buffer of " + std::to_string(width) + "x" +
                                 std::to_string(height));
    bytes_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    int fd = SharedFile(bytes_);
    void* map = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        int e = errno;
        close(fd);
        throw std::runtime_error(std::string("shared memory: ") + std::strerror(e));
    }
    pixels_ = static_cast<std::uint32_t*>(map);  // a new file reads as zeros: transparent
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes_));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);  // the buffer keeps the memory alive
    // The mapping and the descriptor passed to the compositor keep the file alive without ours.
    close(fd);
    static const wl_buffer_listener listener = {&ShmBuffer::onRelease};
    wl_buffer_add_listener(buffer_, &listener, this);
    stale_.add(gfx::Rect{0, 0, width, height});
}

ShmBuffer::~ShmBuffer() {
    if (buffer_) wl_buffer_destroy(buffer_);
    if (pixels_) munmap(pixels_, bytes_);
}

gfx::Region ShmBuffer::refresh(const gfx::Surface& picture, const gfx::Rect& shown, int scale,
                               std::vector<std::uint8_t>& row) {
    gfx::Region redraw;
    // Buffer pixels to picture pixels, rounded outwards so that a block partly stale is redrawn
    // whole: at scale 2 with shown.left 10, stale columns 3 to 5 (end excluded) give 10 + 1 = 11
    // to 10 + 3 = 13.
    for (const gfx::Rect& b : stale_.rects())
        redraw.add(gfx::Rect{shown.left + b.left / scale, shown.top + b.top / scale,
                             shown.left + (b.right + scale - 1) / scale,
                             shown.top + (b.bottom + scale - 1) / scale});
    redraw.intersect(shown);
    redraw.intersect(picture.bounds());
    stale_.clear();
    for (const gfx::Rect& r : redraw.rects()) {
        const auto x = static_cast<std::size_t>((r.left - shown.left) * scale);
        const auto y = static_cast<std::size_t>((r.top - shown.top) * scale);
        gfx::WritePixels32(picture, r, scale, gfx::ArgbTable(), pixels_ + y * stride() + x,
                           stride(), row);
    }
    return redraw;
}

void ShmBuffer::onRelease(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }

ShmBuffer* BufferPair::free(int width, int height) {
    // Only idle buffers of another size are dropped; a busy one keeps its place until released, so
    // just after a resize there may be none to give.
    for (auto& b : buffers_)
        if (b && (b->width() != width || b->height() != height) && !b->busy()) b.reset();
    for (auto& b : buffers_)
        if (b && !b->busy() && b->width() == width && b->height() == height) return b.get();
    // Reached only when no idle buffer fits, so the second is made just when the first is busy.
    for (auto& b : buffers_)
        if (!b) {
            b = std::make_unique<ShmBuffer>(shm_, width, height);
            return b.get();
        }
    return nullptr;
}

void BufferPair::damage(const gfx::Rect& area) {
    for (auto& b : buffers_)
        if (b) b->stale().add(area);
}

}  // namespace platform::wayland
