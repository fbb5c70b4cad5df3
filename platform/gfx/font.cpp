// Loading the system font: fontconfig picks the file, FreeType renders every
// Latin-1 character once in monochrome (no anti-aliasing, so text stays in the
// 16-colour palette), and the pictures are kept in the Font.  Both libraries
// are open only meanwhile (FontLibraries).
//
// The 3.x system font has 16-pixel lines with the baseline 13 pixels down and
// letters 8 pixels wide on average; the pixel size chosen for the face is the
// largest that keeps its letters within that average, so labels fit wherever
// dialog-unit layouts expect them to.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/gfx/builtin_font.h"
#include "platform/gfx/font_libraries.h"
#include "platform/gfx/text.h"

namespace gfx {

namespace {

constexpr int kBaseline = 13;
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The 3.x way of measuring a font's average width, and the system font's value:
// the face's letters must not be wider on average, or labels would not fit.
constexpr std::string_view kWidthSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr double kMaxAverage = 8.0;

// A 1-bit or 8-bit FreeType bitmap as a glyph placed on a 16-pixel line,
// rows outside the line cut off so text never spills over its neighbours.
Glyph toGlyph(const FT_GlyphSlot slot) {
    const FT_Bitmap& bm = slot->bitmap;
    Glyph g;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    int top = kBaseline - slot->bitmap_top;
    int first = std::max(0, -top);
    int last = std::min(static_cast<int>(bm.rows), Font::kLineHeight - top);
    if (last <= first || bm.width == 0 || !bm.buffer) return g;
    g.top = top + first;
    g.width = static_cast<int>(bm.width);
    g.height = last - first;
    g.ink.assign(static_cast<size_t>(g.width) * g.height, 0);
    for (int y = first; y < last; ++y) {
        const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                          : row[x] >= 128;
            g.ink[static_cast<size_t>(y - first) * g.width + x] = on;
        }
    }
    return g;
}

// Asks a private fontconfig configuration, so that the process-wide one is
// neither created nor disturbed (and nothing of it outlives the question).
std::string fontconfigMatch() {
    std::string file;
    FontLibraries fc;
    if (!fc.ok()) return file;
    std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(fc.initLoadConfigAndFonts(),
                                                          fc.configDestroy);
    if (!config) return file;
    std::unique_ptr<FcPattern, void (*)(FcPattern*)> pattern(
        fc.nameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold")), fc.patternDestroy);
    if (!pattern) return file;
    fc.configSubstitute(config.get(), pattern.get(), FcMatchPattern);
    fc.defaultSubstitute(pattern.get());
    FcResult result;
    std::unique_ptr<FcPattern, void (*)(FcPattern*)> match(
        fc.fontMatch(config.get(), pattern.get(), &result), fc.patternDestroy);
    FcChar8* name = nullptr;
    if (match && fc.patternGetString(match.get(), FC_FILE, 0, &name) == FcResultMatch && name)
        file = reinterpret_cast<const char*>(name);
    return file;
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

double averageWidth(const Font& f) {
    return static_cast<double>(f.textWidth(kWidthSample)) / kWidthSample.size();
}

// The largest pixel size of the face whose text is no wider than the system font's.
std::optional<Font> loadSized(const std::string& path) {
    std::optional<Font> best;
    for (int size = 15; size >= 9; --size) {
        std::string error;
        std::optional<Font> f = Font::load(path, size, &error);
        if (!f) return std::nullopt;
        best = std::move(f);
        if (averageWidth(*best) <= kMaxAverage) break;
    }
    return best;
}

}  // namespace

namespace {

// FreeType's library and face, released together once every glyph has been
// rendered: the font keeps its pictures, not the file.
struct FaceHandle {
    FontLibraries ft;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face) ft.doneFace(face);
        if (library) ft.doneFreeType(library);
    }
};

}  // namespace

Font::Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

std::optional<Font> Font::load(const std::string& path, int pixelSize, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Font> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    auto handle = std::make_unique<FaceHandle>();
    const FontLibraries& ft = handle->ft;
    if (!ft.ok()) return fail(ft.error());
    if (ft.initFreeType(&handle->library)) return fail("FreeType cannot start");
    if (ft.newFace(handle->library, path.c_str(), 0, &handle->face))
        return fail("not a font file FreeType can read");
    if (!FT_IS_SCALABLE(handle->face)) return fail("not a scalable font");
    if (ft.setPixelSizes(handle->face, 0, static_cast<FT_UInt>(pixelSize)))
        return fail("cannot be set to " + std::to_string(pixelSize) + " pixels");
    Font font;
    font.pixelSize_ = pixelSize;
    font.ascent_ = kBaseline;
    for (unsigned c = 0x20; c < 0x100; ++c) {
        if (c >= 0x7F && c < 0xA0) continue;  // C1 controls have no picture
        FT_UInt index = ft.getCharIndex(handle->face, c);
        if (index == 0) continue;
        if (ft.loadGlyph(handle->face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) continue;
        font.glyphs_[c] = toGlyph(handle->face->glyph);
    }
    return font;
}

Font Font::builtin() {
    Font font;
    font.builtin_ = true;
    font.ascent_ = kBaseline;
    for (unsigned c = 0; c < 0x100; ++c)
        font.glyphs_[c] = builtinGlyph(static_cast<unsigned char>(c), kBaseline);
    return font;
}

int Font::textWidth(std::string_view text) const {
    int w = 0;
    for (char ch : text) w += glyphs_[static_cast<unsigned char>(ch)].advance;
    return w;
}

std::string findSystemFontFile() {
    std::string file = fontconfigMatch();
    if (isFile(file)) return file;
    if (isFile(kFallbackFile)) return kFallbackFile;
    return {};
}

const Font& systemFont() {
    static const Font font = [] {
        FontLibraries open;  // once for the whole search, closed after it
        for (const std::string& path : {findSystemFontFile(), std::string(kFallbackFile)}) {
            if (!isFile(path)) continue;
            if (std::optional<Font> f = loadSized(path)) {
                malloc_trim(0);  // what fontconfig and FreeType used goes back to the system
                return std::move(*f);
            }
        }
        std::fprintf(stderr, "skittrax: no usable font file, using the built-in font\n");
        return Font::builtin();
    }();
    return font;
}

}  // namespace gfx
