// See gif_writer.h.  giflib's streaming encoder writes through a callback into
// the temporary file; the frame in waiting is kept as a rectangle of shown_,
// which still holds its picture until the next frame replaces it.
#include "platform/gfx/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/gfx/shared_library.h"

namespace gfx {

namespace {

// giflib, opened the first time a recording starts and then kept: most runs
// record nothing, and need not have it in memory.
#define SKITTRAX_GIF_FUNCTIONS(X) \
    X(EGifOpen) X(EGifPutScreenDesc) X(EGifSetGifVersion) \
    X(EGifPutExtensionLeader) X(EGifPutExtensionBlock) X(EGifPutExtensionTrailer) \
    X(EGifGCBToExtension) X(EGifPutExtension) X(EGifPutImageDesc) \
    X(EGifPutLine) X(EGifCloseFile) X(GifMakeMapObject) \
    X(GifFreeMapObject) X(GifErrorString)

struct LibGif {
    SharedLibrary library{"libgif.so.7"};
    SKITTRAX_GIF_FUNCTIONS(SKITTRAX_LIBRARY_DECLARE)

    LibGif() { SKITTRAX_GIF_FUNCTIONS(SKITTRAX_LIBRARY_FIND) }
    static const LibGif& get() {
        static const LibGif lib;
        return lib;
    }
};

constexpr int kMaxDelay = 65535;  // centiseconds, the field is 16 bits
constexpr int kMaxSide = 65535;

std::string gifError(int code) {
    const char* text = LibGif::get().GifErrorString(code);
    return text ? text : "GIF error " + std::to_string(code);
}

// The smallest rectangle holding every pixel where a and b differ (empty if none).
Rect changedRect(const Surface& a, const Surface& b) {
    Rect r{a.width(), a.height(), 0, 0};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.at(x, y) != b.at(x, y)) {
                r.left = std::min(r.left, x);
                r.right = std::max(r.right, x + 1);
                r.top = std::min(r.top, y);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.empty() ? Rect{} : r;
}

}  // namespace

// giflib's output callback: the writer is its user data, so a failed write keeps the
// system's reason (a full disk), which giflib itself reduces to "failed to write".
int GifWriter::writeOut(GifFileType* gif, const GifByteType* data, int length) {
    auto* self = static_cast<GifWriter*>(gif->UserData);
    const std::size_t n =
        std::fwrite(data, 1, static_cast<std::size_t>(length), self->file_.stream());
    if (n != static_cast<std::size_t>(length) && self->writeErrno_ == 0) self->writeErrno_ = errno;
    return static_cast<int>(n);
}

GifWriter::~GifWriter() {
    close();
}

bool GifWriter::fail(const std::string& why) {
    if (error_.empty())
        error_ = writeErrno_ ? "cannot write " + path_ + ": " + std::strerror(writeErrno_)
                             : path_ + ": " + why;
    return false;
}

bool GifWriter::open(const std::string& path, int width, int height, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    if (gif_) return refuse("the writer already has a file open");
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return refuse("bad picture size");
    if (!LibGif::get().library.ok()) return refuse("cannot write GIF files: " + LibGif::get().library.error());
    if (!file_.create(path, error)) return false;
    int code = 0;
    writeErrno_ = 0;
    gif_ = LibGif::get().EGifOpen(this, writeOut, &code);
    if (!gif_) {
        file_.abandon();
        return refuse(gifError(code));
    }
    path_ = path;
    error_.clear();
    width_ = width;
    height_ = height;
    framesWritten_ = 0;
    pending_.reset();
    if (!writeHeader()) {
        std::string why = error_;
        close();
        if (error) *error = why;
        return false;
    }
    return true;
}

bool GifWriter::writeHeader() {
    GifColorType colors[16];
    for (int i = 0; i < 16; ++i) colors[i] = {palette()[i].r, palette()[i].g, palette()[i].b};
    ColorMapObject* map = LibGif::get().GifMakeMapObject(16, colors);
    if (!map) return fail("out of memory");
    LibGif::get().EGifSetGifVersion(gif_, true);
    int ok = LibGif::get().EGifPutScreenDesc(gif_, width_, height_, 4, 0, map);  // copies the map
    LibGif::get().GifFreeMapObject(map);
    // NETSCAPE2.0 application block, loop count 0: play forever.
    static const GifByteType kLoop[3] = {1, 0, 0};
    if (ok == GIF_OK) ok = LibGif::get().EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE);
    if (ok == GIF_OK) ok = LibGif::get().EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0");
    if (ok == GIF_OK) ok = LibGif::get().EGifPutExtensionBlock(gif_, 3, kLoop);
    if (ok == GIF_OK) ok = LibGif::get().EGifPutExtensionTrailer(gif_);
    return ok == GIF_OK || fail(gifError(gif_->Error));
}

bool GifWriter::addFrame(const Surface& frame, int delayCentiseconds) {
    if (!gif_) return fail("not open");
    if (!error_.empty()) return false;
    if (frame.width() != width_ || frame.height() != height_) return fail("frame size differs");
    const int delay = std::clamp(delayCentiseconds, 0, kMaxDelay);
    if (!pending_) {
        shown_ = frame;
        pending_ = Pending{frame.bounds(), delay};
        return true;
    }
    const Rect changed = changedRect(shown_, frame);
    if (changed.empty() && pending_->delay + delay <= kMaxDelay) {
        pending_->delay += delay;
        return true;
    }
    if (!writePending()) return false;
    shown_ = frame;
    // A still picture longer than one delay can hold goes on as a one-pixel frame.
    pending_ = Pending{changed.empty() ? Rect{0, 0, 1, 1} : changed, delay};
    return true;
}

bool GifWriter::writePending() {
    const Rect r = pending_->rect;
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = pending_->delay;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t n = LibGif::get().EGifGCBToExtension(&gcb, ext);
    int ok = LibGif::get().EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    if (ok == GIF_OK)
        ok = LibGif::get().EGifPutImageDesc(gif_, r.left, r.top, r.width(), r.height(), false, nullptr);
    std::vector<GifPixelType> line(r.width());
    for (int y = r.top; ok == GIF_OK && y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) line[x - r.left] = shown_.at(x, y);
        ok = LibGif::get().EGifPutLine(gif_, line.data(), r.width());
    }
    pending_.reset();
    if (ok != GIF_OK) return fail(gifError(gif_->Error));
    ++framesWritten_;
    return true;
}

bool GifWriter::close() {
    if (!gif_) return false;
    if (pending_ && error_.empty()) writePending();
    pending_.reset();
    if (framesWritten_ == 0) fail("no frame was recorded");
    int code = 0;
    if (LibGif::get().EGifCloseFile(gif_, &code) != GIF_OK) fail(gifError(code));
    gif_ = nullptr;
    shown_ = Surface();
    if (error_.empty() && !file_.commit(&error_)) return false;
    file_.abandon();
    return error_.empty();
}

}  // namespace gfx
