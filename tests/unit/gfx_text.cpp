// Text: the system font's size, clipping, mnemonics, centring and word wrap.
// Exact layouts use the built-in bitmap font, whose every printable character is
// 7 pixels wide; tests on the FreeType font check properties, not glyph pixels,
// because font versions differ.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gfx/text.h"

namespace gfx {
namespace {

// Text is drawn on small surfaces of one paper colour, and whatever differs from that colour
// counts as ink. The tests then check where the ink lies, or compare two surfaces that should
// differ only in a known place. Measuring, mnemonic stripping and wrapping are checked on their
// return values alone. Text must be drawn in another colour than the paper, or it would not be
// seen.
constexpr Color kPaper = Magenta;

// Starts inside out, so the first ink pixel sets all four sides: a lone one at (3, 5) gives {3, 5,
// 4, 6}, right and bottom being exclusive. Without ink the result stays {width, height, 0, 0}.
Rect inkBounds(const Surface& s) {
    Rect r{s.width(), s.height(), 0, 0};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.at(x, y) != kPaper) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

std::string allBytes() {
    std::string s;
    // The counter is an int because an 8-bit char could never reach 256 and the loop would not
    // end. The string begins with a NUL, so its length must travel with it.
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
}

// --- The system font -------------------------------------------------------------

TEST(GfxTextFont, SystemFontHasTheThreeOneMetrics) {
    const Font& f = systemFont();
    EXPECT_EQ(f.lineHeight(), 16);
    EXPECT_GT(f.ascent(), 8);
    EXPECT_LT(f.ascent(), 16);
    // Text has to fit where 3.x laid it out with 8-pixel average letters.
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Divided by 52.0, the number of letters, to keep the fraction: an integer division would let
    // an average of 8.9 pass as 8.
    const double average = f.textWidth(letters) / 52.0;
    EXPECT_LE(average, 8.0);
    EXPECT_GE(average, 6.0) << "still readable";
    // Compares addresses, not contents: a second call must return the very same object.
    EXPECT_EQ(&systemFont(), &f) << "loaded once";
}

TEST(GfxTextFont, FontFileIsFoundOnThisMachine) {
    // The build's package list brings DejaVu, so the fallback font is not in use.
    EXPECT_FALSE(findSystemFontFile().empty());
    EXPECT_FALSE(systemFont().isBuiltin());
}

TEST(GfxTextFont, LoadReportsUnusableFiles) {
    std::string error;
    EXPECT_FALSE(Font::load("/nonexistent/font.ttf", 12, &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    const std::string junk = ::testing::TempDir() + "gfx_not_a_font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before load
    // opens the file.
    std::ofstream(junk) << "this is not a font";
    // Cleared so that the message from the missing file cannot pass for one about the junk file.
    error.clear();
    EXPECT_FALSE(Font::load(junk, 12, &error));
    EXPECT_FALSE(error.empty());
}

TEST(GfxTextFont, WidthsAddUpAndControlsTakeNoRoom) {
    const Font builtin = Font::builtin();
    for (const Font* f : {&systemFont(), &builtin}) {
        // Holds only if no pair of letters is kerned; the underline test below relies on the same
        // sum to find its letter.
        EXPECT_EQ(f->textWidth("Roach"), f->textWidth("Ro") + f->textWidth("ach"));
        EXPECT_EQ(f->textWidth(std::string("a\tb\r\x01", 5)), f->textWidth("ab"));
        EXPECT_EQ(f->textWidth(""), 0);
    }
}

TEST(GfxTextFont, EveryByteDrawsInsideItsLine) {
    const Font builtin = Font::builtin();
    for (const Font* font : {&systemFont(), &builtin}) {
        const Font& f = *font;
        // Room for 256 characters of up to 40 pixels, and 16 spare rows above and below the line,
        // so that ink straying out of rows 16 to 31 lands where it is seen.
        Surface s(40 * 256, 48, kPaper);
        std::string bytes = allBytes();
        drawText(s, f, 0, 16, bytes, Black, Region(s.bounds()));
        // Measured before the next two draws, which put ink outside the line on purpose.
        const Rect ink = inkBounds(s);
        EXPECT_GE(ink.top, 16);
        EXPECT_LE(ink.bottom, 32);
        // Also off the edges of the surface, where nothing may be written.
        drawText(s, f, -20, -10, bytes, Black, Region(s.bounds()));
        drawText(s, f, s.width() - 5, s.height() - 3, bytes, Black, Region(s.bounds()));
        EXPECT_FALSE(wrapText(f, bytes, 30).empty());
    }
}

// --- Drawing ---------------------------------------------------------------------

TEST(GfxTextDraw, ClippedToTheRegion) {
    Surface s(200, 20, kPaper);
    Region clip(Rect{10, 0, 40, 20});
    // The clip is two separate pieces of different height, so text drawn to their common bounding
    // box would show in columns 40 to 59 and fail.
    clip.add(Rect{60, 5, 80, 12});
    drawText(s, systemFont(), 0, 2, "WWWWWWWWWWWWWWWWWWWW", Black, clip);
    int inside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) {
            if (s.at(x, y) == kPaper) continue;
            ASSERT_TRUE(clip.contains(x, y)) << x << "," << y;
            ++inside;
        }
    // Without this, drawing nothing at all would pass.
    EXPECT_GT(inside, 30);
}

TEST(GfxTextDraw, CentredInTheBox) {
    const Font f = Font::builtin();
    Surface s(21, 40, kPaper);
    drawTextCentered(s, f, {0, 10, 21, 30}, "H", Black, Region(s.bounds()));
    const Rect ink = inkBounds(s);
    // The right side is exclusive, so 21 - ink.right is the number of free columns there. An odd
    // width suits the 7-pixel glyph: 7 columns remain on each side of its cell.
    EXPECT_EQ(ink.left, 21 - ink.right) << "equal margins left and right";
    // The 16-pixel line leaves 4 of the box's 20 rows, 2 of them above, so the line starts at row
    // 12; the glyph's own top is counted from there.
    const int lineTop = 10 + (20 - 16) / 2;
    EXPECT_EQ(ink.top, lineTop + f.glyph('H').top);
}

// --- Mnemonics -------------------------------------------------------------------

TEST(GfxTextMnemonic, StripsAmpersands) {
    // The index counts in the stripped text, and -1 means no mnemonic. In "&&&x" the first pair
    // becomes a literal & at 0 and the third marks x at 1. In "a&b&c" the first mark wins, and a
    // lone & at the end is dropped.
    struct Case {
        const char* in;
        const char* shown;
        int index;
    } cases[] = {
        {"&Options...", "Options...", 0},
        {"Add &Roach", "Add Roach", 4},
        {"Fish && Chips", "Fish & Chips", -1},
        {"&&&x", "&x", 1},
        {"end&", "end", -1},
        {"", "", -1},
        {"&", "", -1},
        {"a&b&c", "abc", 1},
    };
    for (const Case& c : cases) {
        // Neither a position nor -1, so an index that is never written fails the comparison.
        int index = -2;
        EXPECT_EQ(stripMnemonic(c.in, &index), c.shown) << c.in;
        EXPECT_EQ(index, c.index) << c.in;
    }
}

TEST(GfxTextMnemonic, UnderlinesTheMarkedCharacterOnly) {
    const Font& f = systemFont();
    // The same word is drawn with and without the mark, so the pixels that differ are the
    // underline alone.
    Surface plain(100, 20, kPaper), marked(100, 20, kPaper);
    drawText(plain, f, 5, 0, "Cancel", Black, Region(plain.bounds()));
    drawTextMnemonic(marked, f, 5, 0, "C&ancel", Black, Region(marked.bounds()));
    // The columns of the 'a' run from a0 up to but not including a1.
    const int a0 = 5 + f.textWidth("C"), a1 = a0 + f.textWidth("a");
    int changed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            if (plain.at(x, y) != marked.at(x, y)) {
                ++changed;
                EXPECT_EQ(y, f.ascent() + 1) << "underline row";
                EXPECT_GE(x, a0);
                EXPECT_LT(x, a1) << "under the 'a' only";
            }
    // The checks in the loop say nothing when no pixel differs, so a missing underline has to fail
    // here.
    EXPECT_GT(changed, 2);

    Surface amp(40, 20, kPaper), doubled(40, 20, kPaper);
    drawText(amp, f, 2, 0, "&", Black, Region(amp.bounds()));
    drawTextMnemonic(doubled, f, 2, 0, "&&", Black, Region(doubled.bounds()));
    EXPECT_EQ(amp.pixels(), doubled.pixels()) << "&& shows one & and no underline";
}

// --- Word wrap -------------------------------------------------------------------

TEST(GfxTextWrap, BreaksLikeAParagraph) {
    const Font f = Font::builtin();  // 7 pixels a character
    // At 7 pixels a character, "hello world" is exactly 77 wide and fits 11 characters; at 10 it
    // breaks and the space goes. A word too long for a line is cut, and even at width 0 each line
    // takes one character, so wrapping always moves on. Leading spaces stay, trailing ones go, an
    // empty line between newlines is kept, and empty text gives no lines.
    struct Case {
        const char* text;
        int chars;  // line width in characters
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world", 11, {"hello world"}},
        {"hello world", 10, {"hello", "world"}},
        {"hello world", 5, {"hello", "world"}},
        {"a b c d", 3, {"a b", "c d"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"go abcdefghij", 4, {"go", "abcd", "efgh", "ij"}},
        {"one two\nthree", 7, {"one two", "three"}},
        {"a\n\nb", 10, {"a", "", "b"}},
        {"line\r\nnext", 10, {"line", "next"}},
        {"tail   ", 4, {"tail"}},
        {"  indented text", 20, {"  indented text"}},
        {"x", 0, {"x"}},
        {"ab", 0, {"a", "b"}},
        {"", 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapText(f, c.text, c.chars * 7), c.lines) << '"' << c.text << "\" " << c.chars;
}

TEST(GfxTextWrap, SystemFontLinesFitAndKeepEveryWord) {
    const Font& f = systemFont();
    const std::string text =
        "The roach count must be a number from 1 to 10, and the speed a number from 10 to "
        "1000 milliseconds.";
    // A word wider than the line would be cut in two, and joining the pieces with a space below
    // would not give the text back.
    ASSERT_LE(f.textWidth("milliseconds."), 120) << "every word fits on a line";
    for (int width : {120, 200, 400}) {
        std::string joined;
        for (const std::string& line : wrapText(f, text, width)) {
            EXPECT_LE(f.textWidth(line), width) << line;
            // One space stands for each break, which restores the text because its words are
            // separated by single spaces and it has no newline.
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, text) << width;
    }
}

}  // namespace
}  // namespace gfx
