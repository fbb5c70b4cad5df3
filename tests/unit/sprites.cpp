// The built-in sprite pictures and the parser of their text form.
//
// Sections: the built-in set (every resource the program loads is there, is
// a 32 x 32 masked picture and keeps the drawing conventions of
// resources/sprites/README.md), then the parser (what it builds, and the
// line it blames for each kind of mistake).
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "resources/sprite_parse.h"
#include "resources/sprite_texts.h"

namespace {

using resources::FindSprite;
using resources::ParseSprite;

// The array size is part of the check: a thirteenth name does not compile until the 12 is raised.
// A name taken out without lowering the 12 leaves a null pointer at the end, so change both
// together.
const std::array<const char*, 12> kAllNames = {
    "SKITTRAX", "SKTX_N", "SKTX_NE", "SKTX_E",      "SKTX_SE",       "SKTX_S",
    "SKTX_SW",  "SKTX_W", "SKTX_NW", "SKTX_CENTER", "SKTX_SURPRISE", "SKTX_SPLAT"};

// Cells are stored row by row, so in a 32-wide picture (31, 1) is index 1 * 32 + 31 = 63. There is
// no range check here; callers must have checked the picture's size first.
bool Opaque(const gfx::Icon& icon, int x, int y) {
    return icon.opaque[y * icon.width + x];
}

// Each mask entry is read as a bool before it is added, so any nonzero entry counts as one.
int OpaqueCount(const gfx::Icon& icon) {
    int n = 0;
    for (bool o : icon.opaque) n += o;
    return n;
}

// The picture turned a quarter turn clockwise.
gfx::Icon TurnRight(const gfx::Icon& in) {
    // The copy supplies the dimensions and the vector sizes; the loops then overwrite every cell.
    // Width and height are not swapped, so the turn is right for square pictures only.
    gfx::Icon out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            // Walks the target and looks up the source: the cell at (x, y) comes from column y of
            // row height - 1 - x. At 32 x 32 the top-right cell (31, 0) reads index 0, the old
            // top-left, and the top-left cell reads row 31, index 992, the old bottom-left.
            int from = (in.height - 1 - x) * in.width + y;
            out.pixels[y * in.width + x] = in.pixels[from];
            out.opaque[y * in.width + x] = in.opaque[from];
        }
    return out;
}

bool SamePicture(const gfx::Icon& a, const gfx::Icon& b) {
    // The stored colours are compared under transparent cells too, so two pictures that look alike
    // on screen still differ if their hidden pixels do.
    return a.width == b.width && a.height == b.height && a.opaque == b.opaque &&
           a.pixels == b.pixels;
}

// --- the built-in set -------------------------------------------------------------------

TEST(BuiltInSprites, EveryEmbeddedTextParses) {
    // Goes through the embedded table itself and not kAllNames, so a text that the list of names
    // leaves out is parsed as well.
    for (const resources::SpriteText& s : resources::spriteTexts()) {
        std::string error;
        EXPECT_TRUE(ParseSprite(s.text, &error).has_value()) << s.name << ": " << error;
    }
}

TEST(BuiltInSprites, EveryResourceIsAMasked32x32Picture) {
    for (const char* name : kAllNames) {
        SCOPED_TRACE(name);
        const gfx::Icon* icon = FindSprite(name);
        // Fatal, because the lines below dereference the pointer. The size checks are fatal for a
        // like reason: Opaque indexes the mask without a range check.
        ASSERT_NE(icon, nullptr) << "missing sprite";
        ASSERT_EQ(icon->width, 32);
        ASSERT_EQ(icon->height, 32);
        ASSERT_EQ(icon->pixels.size(), 32u * 32u);
        ASSERT_EQ(icon->opaque.size(), 32u * 32u);
        // The desktop must show around the roach, not a square.
        EXPECT_FALSE(Opaque(*icon, 0, 0));
        EXPECT_FALSE(Opaque(*icon, 31, 0));
        EXPECT_FALSE(Opaque(*icon, 0, 31));
        EXPECT_FALSE(Opaque(*icon, 31, 31));
        // Neither a speck nor a block.
        EXPECT_GT(OpaqueCount(*icon), 120);
        // Both bounds are exclusive: 121 to 599 opaque cells out of 1024 pass, about 12 to 58
        // percent.
        EXPECT_LT(OpaqueCount(*icon), 600);
    }
}

TEST(BuiltInSprites, LookupIsByExactName) {
    EXPECT_EQ(FindSprite("sktx_n"), nullptr);
    EXPECT_EQ(FindSprite("SKTX_N.txt"), nullptr);
    EXPECT_EQ(FindSprite(""), nullptr);
    // Compares addresses, not pictures: a lookup that built a new icon on each call would fail
    // here.
    EXPECT_EQ(FindSprite("SKTX_N"), FindSprite("SKTX_N"));  // parsed once, kept
}

TEST(BuiltInSprites, SplatIsBlackAndWhiteOnly) {
    const gfx::Icon* splat = FindSprite("SKTX_SPLAT");
    ASSERT_NE(splat, nullptr);
    std::set<int> used;
    // Only opaque cells count, since the colour stored under a transparent one is never seen. The
    // set must equal both colours, so a splat all in black fails as much as one with a third
    // colour.
    for (size_t i = 0; i < splat->pixels.size(); ++i)
        if (splat->opaque[i]) used.insert(splat->pixels[i]);
    EXPECT_EQ(used, (std::set<int>{gfx::Black, gfx::White}));
}

TEST(BuiltInSprites, DirectionSpritesAreAllDifferent) {
    const char* names[] = {"SKTX_SW", "SKTX_S",  "SKTX_SE", "SKTX_W", "SKTX_CENTER",
                           "SKTX_E",  "SKTX_NW", "SKTX_N",  "SKTX_NE"};
    // Starting j at i + 1 compares each pair once and no sprite with itself: 36 pairs for nine
    // names.
    for (size_t i = 0; i < std::size(names); ++i)
        for (size_t j = i + 1; j < std::size(names); ++j) {
            ASSERT_NE(FindSprite(names[i]), nullptr) << names[i];
            ASSERT_NE(FindSprite(names[j]), nullptr) << names[j];
            EXPECT_FALSE(SamePicture(*FindSprite(names[i]), *FindSprite(names[j])))
                << names[i] << " and " << names[j] << " are the same picture";
        }
}

// A roach must not change shape when it changes course: each compass
// sprite is the one before it in its set turned a quarter turn.
TEST(BuiltInSprites, TurnsOfTheSameRoach) {
    // A quarter turn takes a straight course to a straight one and a diagonal to a diagonal, hence
    // two separate rings. Nothing here ties the N ring to the NE ring.
    const std::array<std::array<const char*, 4>, 2> sets = {
        {{"SKTX_N", "SKTX_E", "SKTX_S", "SKTX_W"}, {"SKTX_NE", "SKTX_SE", "SKTX_SW", "SKTX_NW"}}};
    for (const auto& set : sets)
        for (int i = 0; i < 4; ++i) {
            const gfx::Icon* from = FindSprite(set[i]);
            // The modulo closes the ring: at i = 3 the W sprite turned right must give N again.
            const gfx::Icon* to = FindSprite(set[(i + 1) % 4]);
            ASSERT_TRUE(from && to);
            EXPECT_TRUE(SamePicture(TurnRight(*from), *to))
                << set[(i + 1) % 4] << " is not " << set[i] << " turned right";
        }
}

// --- the parser -------------------------------------------------------------------------

TEST(SpriteParser, BuildsPixelsAndMask) {
    std::string error;
    // Besides pixels, this text covers what the parser must step over: a comment, blank lines
    // before and after the grid, and carriage returns, which must not count as a fourth character
    // in a row of three.
    auto icon = ParseSprite(
        "# a comment\n"
        "\n"
        "size 3 2\n"
        "color x 9\n"
        "color k transparent\n"
        ".rW\r\n"
        "xkY\r\n"
        "\n",
        &error);
    ASSERT_TRUE(icon) << error;
    EXPECT_EQ(icon->width, 3);
    EXPECT_EQ(icon->height, 2);
    // Read row by row, ".rW" gives 0 1 1 and "xkY" gives 1 0 1. The 'k' is clear only because of
    // the file's colour line; without one it is black, as the next test shows.
    EXPECT_EQ(icon->opaque, (std::vector<std::uint8_t>{0, 1, 1, 1, 0, 1}));
    EXPECT_EQ(icon->pixels[1], gfx::DarkRed);
    EXPECT_EQ(icon->pixels[2], gfx::White);
    EXPECT_EQ(icon->pixels[3], gfx::Red);  // 'x' from the file's own colour line
    EXPECT_EQ(icon->pixels[5], gfx::Yellow);
}

TEST(SpriteParser, LastRowNeedsNoNewline) {
    // A null error pointer must be accepted on success as well as on failure.
    auto icon = ParseSprite("size 2 1\nkW", nullptr);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels, (std::vector<std::uint8_t>{gfx::Black, gfx::White}));
}

TEST(SpriteParser, ReportsTheLineAtFault) {
    struct Case {
        const char* what;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"short row", "size 3 2\nkkk\nkk\n", "line 3: row 2 has 2 characters, expected 3"},
        {"long row", "size 3 2\nkkkk\nkkk\n", "line 2: row 1 has 4 characters, expected 3"},
        {"trailing space", "size 2 1\nkk \n", "line 2: row 1 has 3 characters, expected 2"},
        {"unknown character", "# x\nsize 3 1\nkqk\n", "line 3: unknown character 'q' in column 2"},
        {"tab in a row", "size 2 1\nk\t\n", "line 2: unknown character byte 9 in column 2"},
        {"missing row", "size 2 3\nkk\nkk\n", "line 4: the text ends after 2 of 3 rows"},
        {"gap in the grid", "size 1 2\nk\n\nk\n", "line 3: row 2 has 0 characters, expected 1"},
        {"extra row", "size 1 1\nk\nk\n", "line 3: more than 1 rows"},
        {"no rows", "size 2 2\n\n", "line 3: the picture has no rows"},
        {"no size line", "kk\nkk\n", "line 1: expected 'size WIDTH HEIGHT'"},
        {"empty text", "", "line 1: expected 'size WIDTH HEIGHT'"},
        {"size not a number", "size 3x 2\n", "line 1: expected 'size WIDTH HEIGHT'"},
        {"size zero", "size 0 2\n", "line 1: width and height must be 1 to 256"},
        {"size too big", "size 32 257\n", "line 1: width and height must be 1 to 256"},
        {"palette index", "size 1 1\ncolor x 16\nx\n",
         "line 2: palette index must be 0 to 15 or 'transparent'"},
        {"colour of two characters", "size 1 1\ncolor xy 1\nx\n",
         "line 2: expected 'color CHARACTER INDEX' or 'color CHARACTER transparent'"},
        {"colour line without a colour", "size 1 1\ncolor\nk\n",
         "line 2: expected 'color CHARACTER INDEX' or 'color CHARACTER transparent'"},
        {"colour for the comment mark", "size 1 1\ncolor # 1\nk\n",
         "line 2: color '#' cannot stand for a pixel"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseSprite(c.text, &error)) << c.what;
        // The whole message is compared, so any rewording in the parser has to be repeated in the
        // table.
        EXPECT_EQ(error, c.error) << c.what;
    }
    std::string error;
    // A null text must be reported just like an empty one, with no attempt to read it.
    EXPECT_FALSE(ParseSprite(nullptr, &error));
    EXPECT_EQ(error, "line 1: expected 'size WIDTH HEIGHT'");
    EXPECT_FALSE(ParseSprite("kk\n", nullptr));  // no error text asked for
}

}  // namespace
