// See png_io.h.  libpng reports errors by longjmp, which must not skip over C++
// objects with destructors: each function that calls setjmp works only on
// plain pointers and buffers that its caller owns, and the caller frees the
// libpng structures through a small RAII holder.
#include "platform/gfx/png_io.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/gfx/pixel_scale.h"
#include "platform/gfx/shared_library.h"
#include "platform/io/atomic_file.h"

namespace gfx {

namespace {

// libpng, opened the first time a PNG file is read or written and then kept:
// most runs write none, and need not have it in memory.
#define SKITTRAX_PNG_FUNCTIONS(X) \
    X(png_create_write_struct) X(png_create_read_struct) X(png_create_info_struct) \
    X(png_destroy_write_struct) X(png_destroy_read_struct) X(png_set_longjmp_fn) \
    X(png_longjmp) X(png_get_error_ptr) X(png_error) \
    X(png_init_io) X(png_set_IHDR) X(png_set_PLTE) \
    X(png_set_tRNS) X(png_write_info) X(png_write_row) \
    X(png_write_end) X(png_sig_cmp) X(png_set_sig_bytes) \
    X(png_set_user_limits) X(png_read_info) X(png_set_expand) \
    X(png_set_strip_16) X(png_set_gray_to_rgb) X(png_set_add_alpha) \
    X(png_set_interlace_handling) X(png_read_update_info) X(png_get_image_width) \
    X(png_get_image_height) X(png_get_rowbytes) X(png_read_image) \
    X(png_read_end)

// The table of libpng entry points. The pointers may be called only after library.ok() has been
// checked, because a failed open or a missing function leaves null pointers behind.
struct LibPng {
    // Declared before the function pointers and opened by its initializer, so the constructor body
    // can already look names up in it.
    SharedLibrary library{"libpng16.so.16"};
    SKITTRAX_PNG_FUNCTIONS(SKITTRAX_LIBRARY_DECLARE)

    LibPng() { SKITTRAX_PNG_FUNCTIONS(SKITTRAX_LIBRARY_FIND) }
    static const LibPng& get() {
        // A function-local static is built once, even with several threads, and the library stays
        // open until the program's static objects are destroyed.
        static const LibPng lib;
        return lib;
    }
};

// What png_jmpbuf() gives, through the library opened here.
std::jmp_buf& JumpBuffer(const LibPng& lib, png_structp png) {
    // libpng keeps one jump buffer per png struct, so each setjmp on it replaces the one before. A
    // function that calls libpng and may fail must set its own, as a jump into a function that has
    // returned is undefined.
    return *lib.png_set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf));
}

constexpr int kMaxScale = 32;
// With four bytes a pixel, this side limit bounds the buffer in readPng to 8192 * 8192 * 4 bytes,
// which is 256 MiB.
constexpr png_uint_32 kMaxSide = 8192;  // refuse absurd sizes before allocating

// Carries libpng's error text across the longjmp. It lives in the caller of the setjmp functions,
// so it can still be read after the jump.
struct PngMessage {
    char text[200] = "";
};

// libpng requires that an error handler never return, so this one stores the text, cut to 199
// characters if longer, and jumps to the latest setjmp, which then yields 1.
void onError(png_structp png, png_const_charp msg) {
    const LibPng& lib = LibPng::get();
    auto* m = static_cast<PngMessage*>(lib.png_get_error_ptr(png));
    std::snprintf(m->text, sizeof m->text, "%s", msg);
    lib.png_longjmp(png, 1);
}

// Warnings are dropped on purpose by an empty handler; without one libpng would print them to
// stderr.
void onWarning(png_structp, png_const_charp) {}

// Owns the two libpng write structs. Create one only once the library is known to be complete,
// since the destructor calls through its table. Null structs are accepted by the destroy function,
// so a half-finished setup needs no special case.
struct WriteHandle {
    const LibPng& lib = LibPng::get();
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteHandle() { lib.png_destroy_write_struct(&png, &info); }
};

// The reading counterpart of WriteHandle, with the same precondition; the third argument is the
// optional end-info struct, which is not used here.
struct ReadHandle {
    const LibPng& lib = LibPng::get();
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadHandle() { lib.png_destroy_read_struct(&png, &info, nullptr); }
};

// With `transparent`, the palette has a 17th entry, kNoColor, that is fully
// transparent.
bool encode(WriteHandle& h, FILE* f, png_uint_32 w, png_uint_32 h2, const std::uint8_t* pixels,
            bool transparent) {
    const LibPng& lib = h.lib;
    // setjmp gives 0 at first and nonzero after an error. The error path returns a constant and
    // reads no local changed since, whose value would be indeterminate.
    if (setjmp(JumpBuffer(lib, h.png))) return false;
    lib.png_init_io(h.png, f);
    lib.png_set_IHDR(h.png, h.info, w, h2, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Zero initialization also makes entry 16 black; its colour is not seen, because tRNS makes it
    // transparent.
    png_color colors[kNoColor + 1] = {};
    for (int i = 0; i < 16; ++i) colors[i] = {palette()[i].r, palette()[i].g, palette()[i].b};
    // kNoColor is 16, exactly the index of the extra entry, so the pixels can be written as they
    // are, without remapping.
    lib.png_set_PLTE(h.png, h.info, colors, transparent ? kNoColor + 1 : 16);
    if (transparent) {
        png_byte alpha[kNoColor + 1];
        std::fill_n(alpha, kNoColor, 255);
        alpha[kNoColor] = 0;
        lib.png_set_tRNS(h.png, h.info, alpha, kNoColor + 1, nullptr);
    }
    lib.png_write_info(h.png, h.info);
    // Rows must be packed, w bytes each, with no padding. The cast makes the offset a size_t
    // before it is multiplied.
    for (png_uint_32 y = 0; y < h2; ++y) lib.png_write_row(h.png, pixels + static_cast<size_t>(y) * w);
    lib.png_write_end(h.png, nullptr);
    return true;
}

// Common end of all the writers. Checks that need no file come first, then the file is created,
// encoded and committed; a failure on the way returns before commit, so the picture at path is not
// replaced by a partial one.
bool writeIndexed(int width, int height, const Pixels& pixels,
                  const std::string& path, std::string* error, bool transparent = false) {
    if (width <= 0 || height <= 0) {
        if (error) *error = path + ": cannot write an empty picture";
        return false;
    }
    const LibPng& lib = LibPng::get();
    if (!lib.library.ok()) {
        if (error) *error = path + ": cannot write PNG files: " + lib.library.error();
        return false;
    }
    platform::io::AtomicFile file;
    if (!file.create(path, error)) return false;
    PngMessage msg;
    // Declared after file and msg, so it is destroyed before them, while the stream and the error
    // text libpng points to still exist.
    WriteHandle h;
    h.png = lib.png_create_write_struct(PNG_LIBPNG_VER_STRING, &msg, onError, onWarning);
    if (h.png) h.info = lib.png_create_info_struct(h.png);
    // info stays null when either create call fails, so this one test covers both.
    if (!h.info || !encode(h, file.stream(), width, height, pixels.data(), transparent)) {
        if (error) *error = path + ": PNG encoding failed: " + msg.text;
        return false;
    }
    return file.commit(error);
}

struct Header {
    png_uint_32 width = 0, height = 0;
};

// Reads the header and sets up the expansion of every colour type to 8-bit RGBA.
bool readHeader(ReadHandle& h, FILE* f, Header* out) {
    const LibPng& lib = h.lib;
    if (setjmp(JumpBuffer(lib, h.png))) return false;
    lib.png_init_io(h.png, f);
    // Must precede png_read_info, which then raises an error for a larger picture before readPng
    // allocates anything by its size.
    lib.png_set_user_limits(h.png, kMaxSide, kMaxSide);
    lib.png_read_info(h.png, h.info);
    // These requests must come before png_read_update_info, which works out the resulting row
    // layout. Expansion also turns palette transparency into alpha; the filler 0xFF is added only
    // where a picture has no alpha, making it opaque.
    lib.png_set_expand(h.png);
    lib.png_set_strip_16(h.png);
    lib.png_set_gray_to_rgb(h.png);
    lib.png_set_add_alpha(h.png, 0xFF, PNG_FILLER_AFTER);
    lib.png_set_interlace_handling(h.png);
    lib.png_read_update_info(h.png, h.info);
    out->width = lib.png_get_image_width(h.png, h.info);
    out->height = lib.png_get_image_height(h.png, h.info);
    // readPng spaces its rows width * 4 bytes apart, so a longer row would overrun the next. The
    // error jumps to the setjmp above and comes back as false with this text.
    if (lib.png_get_rowbytes(h.png, h.info) != out->width * 4) lib.png_error(h.png, "unexpected layout");
    return true;
}

// Needs its own setjmp, because readHeader has returned and its jump buffer is no longer valid.
// rows must hold one pointer for each row of the header's height.
bool readRows(ReadHandle& h, png_bytepp rows) {
    const LibPng& lib = h.lib;
    if (setjmp(JumpBuffer(lib, h.png))) return false;
    lib.png_read_image(h.png, rows);
    // Reads on to the end chunk, so damage after the pixel data is reported too.
    lib.png_read_end(h.png, nullptr);
    return true;
}

// The palette index of an exact palette colour, or -1.
int paletteIndex(const std::uint8_t* rgb) {
    // The sixteen colours are all different, so at most one can match.
    for (int i = 0; i < 16; ++i) {
        const Rgb& p = palette()[i];
        if (p.r == rgb[0] && p.g == rgb[1] && p.b == rgb[2]) return i;
    }
    return -1;
}

// A fully transparent pixel reads as kNoColor; any other is read by its colour.
std::optional<Surface> toSurface(const Header& hd, const std::vector<std::uint8_t>& rgba,
                                 const std::string& path, std::string* error) {
    Surface s(static_cast<int>(hd.width), static_cast<int>(hd.height));
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * s.width() + x) * 4];
            // Only alpha 0 counts as transparent: a half-transparent pixel of {255, 0, 0} reads as
            // 9, like an opaque one. kNoColor is not negative, so it passes the check below.
            int index = p[3] == 0 ? kNoColor : paletteIndex(p);
            if (index < 0) {
                if (error) {
                    char what[120];
                    std::snprintf(what, sizeof what,
                                  ": pixel (%d, %d) is #%02X%02X%02X, not a palette colour", x, y,
                                  p[0], p[1], p[2]);
                    *error = path + what;
                }
                return std::nullopt;
            }
            s.set(x, y, static_cast<std::uint8_t>(index));
        }
    return s;
}

// The surface's pixels as values (a sparse surface stores them otherwise).
Pixels ValuesOf(const Surface& s) {
    // Packs the values width() to a row whatever the surface's layout, which is the form encode
    // reads.
    Pixels values(static_cast<std::size_t>(s.width()) * s.height());
    for (int y = 0; y < s.height(); ++y)
        s.readRow(0, y, s.width(), values.data() + static_cast<std::size_t>(y) * s.width());
    return values;
}

}  // namespace

bool writePng(const Surface& s, const std::string& path, std::string* error) {
    return writeIndexed(s.width(), s.height(), ValuesOf(s), path, error);
}

bool writePngTransparent(const Surface& s, const std::string& path, std::string* error) {
    // All values are checked before any file is created; a value above 16 would have no palette
    // entry.
    Pixels values = ValuesOf(s);
    for (std::uint8_t c : values)
        if (c > kNoColor) {
            if (error) *error = path + ": a pixel is neither a palette colour nor kNoColor";
            return false;
        }
    return writeIndexed(s.width(), s.height(), values, path, error, true);
}

bool writePngScaled(const Surface& s, int scale, const std::string& path, std::string* error) {
    // Both sides grow by the scale, so the limit keeps the enlarged copy to at most 1024 times the
    // pixels.
    if (scale < 1 || scale > kMaxScale) {
        if (error) *error = path + ": scale must be 1 to " + std::to_string(kMaxScale);
        return false;
    }
    Surface big = enlarge(s, scale);
    return writeIndexed(big.width(), big.height(), big.pixels(), path, error);
}

std::optional<Surface> readPng(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Surface> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    const LibPng& lib = LibPng::get();
    if (!lib.library.ok()) return fail("cannot read PNG files: " + lib.library.error());
    // libpng does not close a stream given to png_init_io, so the holder does, on every return.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return fail("cannot open");
    png_byte sig[8];
    if (std::fread(sig, 1, 8, f.get()) != 8 || lib.png_sig_cmp(sig, 0, 8) != 0)
        return fail("not a PNG file");
    PngMessage msg;
    ReadHandle h;
    h.png = lib.png_create_read_struct(PNG_LIBPNG_VER_STRING, &msg, onError, onWarning);
    if (h.png) h.info = lib.png_create_info_struct(h.png);
    if (!h.info) return fail("out of memory");
    // The signature check has already consumed eight bytes of the stream; libpng must be told, or
    // it would look for the signature again.
    lib.png_set_sig_bytes(h.png, 8);
    Header hd;
    if (!readHeader(h, f.get(), &hd)) return fail(std::string("bad PNG: ") + msg.text);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(hd.width) * hd.height * 4);
    std::vector<png_bytep> rows(hd.height);
    // The row pointers point into rgba, which must not be resized while they are in use. In a
    // picture 3 pixels wide, row 2 starts at byte 24.
    for (png_uint_32 y = 0; y < hd.height; ++y)
        rows[y] = &rgba[static_cast<size_t>(y) * hd.width * 4];
    if (!readRows(h, rows.data())) return fail(std::string("bad PNG: ") + msg.text);
    return toSurface(hd, rgba, path, error);
}

}  // namespace gfx
