// Animated GIF recordings of the screen, written frame by frame as they come.
//
// The file uses the 16 palette colours as its global colour map, so frames need
// no quantizing, and loops forever.  To keep recordings small, every frame
// after the first stores only the bounding rectangle of the pixels that changed
// since the previous frame (drawn over it, nothing disposed), and a frame that
// changes nothing just lengthens the previous frame's delay.  That is why a
// frame is written only when the next one arrives or the writer closes.  The
// file is built under a temporary name and appears under its own name only when
// it is complete.
#pragma once

#include <optional>
#include <string>

#include "platform/io/atomic_file.h"
#include "platform/gfx/surface.h"

struct GifFileType;

namespace gfx {

class GifWriter {
public:
    GifWriter() = default;
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;
    ~GifWriter();

    bool open(const std::string& path, int width, int height, std::string* error);
    // frame must have the size given to open; delay is how long it stays shown.
    bool addFrame(const Surface& frame, int delayCentiseconds);
    // Writes the last frame and finishes the file; false if anything failed or
    // no file was open.
    bool close();

    bool isOpen() const { return gif_ != nullptr; }
    int framesWritten() const { return framesWritten_; }
    const std::string& error() const { return error_; }

private:
    struct Pending {
        Rect rect;      // the part of the screen this frame stores
        int delay = 0;  // centiseconds
    };

    static int writeOut(GifFileType* gif, const unsigned char* data, int length);
    bool fail(const std::string& why);
    bool writeHeader();
    bool writePending();

    GifFileType* gif_ = nullptr;
    platform::io::AtomicFile file_;
    std::string path_, error_;
    int width_ = 0, height_ = 0, framesWritten_ = 0;
    int writeErrno_ = 0;              // the system's reason for the first failed write
    Surface shown_;                   // the picture after the pending frame
    std::optional<Pending> pending_;  // the frame waiting for its final delay
};

}  // namespace gfx
