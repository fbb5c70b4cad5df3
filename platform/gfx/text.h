// Text in the look of the 3.x system font: one bold sans face, 16-pixel lines,
// monochrome glyphs so that every pixel of text is exactly one palette colour.
//
// A Font renders the 256 Latin-1 code points once when it is made and keeps the
// 1-bit pictures; drawing is then a plain copy of set pixels through the clip
// region.  The face comes from FreeType (found through fontconfig); when no font
// file exists at all, a small bitmap font built into the program draws ASCII so
// that the program still shows its texts.  Bytes are taken as Latin-1; bytes the
// face has no glyph for, and control characters, draw nothing and take no room.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace gfx {

// One rendered character: a 1-bit picture placed relative to the pen position
// and the top of the line.
struct Glyph {
    int advance = 0;
    int left = 0;  // from the pen to the picture's first column
    int top = 0;   // from the top of the line to the picture's first row
    int width = 0, height = 0;
    std::vector<std::uint8_t> ink;  // width * height, nonzero = drawn
};

class Font {
public:
    static constexpr int kLineHeight = 16;

    // A scalable font file rendered at pixelSize pixels per em, or nullopt with
    // the reason in *error.
    static std::optional<Font> load(const std::string& path, int pixelSize, std::string* error);
    // The built-in ASCII bitmap font, for machines without any font file.
    static Font builtin();

    Font(Font&&) noexcept;
    Font& operator=(Font&&) noexcept;
    ~Font();

    int lineHeight() const { return kLineHeight; }
    int ascent() const { return ascent_; }  // from the top of the line to the baseline
    int textWidth(std::string_view text) const;
    const Glyph& glyph(unsigned char c) const { return glyphs_[c]; }
    bool isBuiltin() const { return builtin_; }
    int pixelSize() const { return pixelSize_; }

private:
    Font();

    bool builtin_ = false;
    int pixelSize_ = 0;
    int ascent_ = 13;
    std::array<Glyph, 256> glyphs_;
};

// The font every window of the layer uses, loaded on first use.
const Font& systemFont();

// Where the system font comes from: fontconfig's best bold sans, else the DejaVu
// file at its usual Debian path; empty when neither exists.
std::string findSystemFontFile();

// Draws one line of text with its line box's top-left corner at (x, top).
void drawText(Surface& s, const Font& font, int x, int top, std::string_view text, Color c,
              const Region& clip);

// The text of a control label as shown: '&' is dropped and marks the next
// character as the mnemonic, "&&" shows one '&'.  *mnemonicIndex receives the
// index of the marked character in the result, or -1.
std::string stripMnemonic(std::string_view text, int* mnemonicIndex = nullptr);

// Like drawText, but for labels: hides '&' and underlines the character after it.
void drawTextMnemonic(Surface& s, const Font& font, int x, int top, std::string_view text, Color c,
                      const Region& clip);

// Breaks text into lines no wider than maxWidth: at blanks where it can, inside
// a word that is wider than a line on its own, and at every '\n'.
std::vector<std::string> wrapText(const Font& font, std::string_view text, int maxWidth);

// One line of text centred horizontally and vertically in box.
void drawTextCentered(Surface& s, const Font& font, const Rect& box, std::string_view text, Color c,
                      const Region& clip);

}  // namespace gfx
