// The two message-box icons, as 32 x 32 pictures written out one character a
// pixel: '.' transparent, K black, W white, R red, B blue.  Information is the
// 3.1 speech balloon with a blue "i"; stop is a red octagon reading STOP.
#include <array>
#include <string_view>

#include "platform/gfx/look.h"

namespace gfx {

namespace {

// Sets the number of rows, the row length that wellFormed demands and the size of the finished
// Icon, so changing it means redrawing both pictures.
constexpr int kSize = 32;
using Picture = std::array<std::string_view, kSize>;

// clang-format off
constexpr Picture kInformation{{
    "................................",
    "..............KKKK..............",
    "..........KKKKWWWWKKKK..........",
    "........KKWWWWWWWWWWWWKK........",
    "......KKWWWWWWWBBWWWWWWWKK......",
    ".....KWWWWWWWWBBBBWWWWWWWWK.....",
    "....KWWWWWWWWWBBBBWWWWWWWWWK....",
    "...KWWWWWWWWWWWBBWWWWWWWWWWWK...",
    "...KWWWWWWWWWWWWWWWWWWWWWWWWK...",
    "..KWWWWWWWWWBBBBBBWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWBBBBWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWBBBBWWWWWWWWWWWK..",
    ".KWWWWWWWWWWWWBBBBWWWWWWWWWWWWK.",
    ".KWWWWWWWWWWWWBBBBWWWWWWWWWWWWK.",
    "..KWWWWWWWWWWWBBBBWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWBBBBWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWBBBBWWWWWWWWWWWK..",
    "...KWWWWWWWWWWBBBBWWWWWWWWWWK...",
    "...KWWWWWWWWWWBBBBWWWWWWWWWWK...",
    "....KWWWWWWWBBBBBBBBWWWWWWWK....",
    ".....KWWWWWWBBBBBBBBWWWWWWK.....",
    "......KWWWWWWWWWWWWWWWWWKK......",
    "......KWWWWWWWWWWWWWWWKK........",
    "......KWWWWWWWWWWWWKKKK.........",
    "......KWWWWWKKKKKKK.............",
    "......KWWWWK....................",
    ".....KWWWWK.....................",
    ".....KWWWK......................",
    ".....KWWK.......................",
    ".....KWK........................",
    ".....KK.........................",
    "................................",
}};

// 'W' does two jobs here: the ring just inside the black outline, and the lettering in rows 12 to
// 19, counted from 0.
constexpr Picture kStop{{
    "................................",
    "..........KKKKKKKKKKKK..........",
    ".........KWWWWWWWWWWWWK.........",
    "........KWRRRRRRRRRRRRWK........",
    ".......KWRRRRRRRRRRRRRRWK.......",
    "......KWRRRRRRRRRRRRRRRRWK......",
    ".....KWRRRRRRRRRRRRRRRRRRWK.....",
    "....KWRRRRRRRRRRRRRRRRRRRRWK....",
    "...KWRRRRRRRRRRRRRRRRRRRRRRWK...",
    "..KWRRRRRRRRRRRRRRRRRRRRRRRRWK..",
    ".KWRRRRRRRRRRRRRRRRRRRRRRRRRRWK.",
    ".KWRRRRRRRRRRRRRRRRRRRRRRRRRRWK.",
    ".KWRRRWWWWRWWWWWRRWWWRRWWWWRRWK.",
    ".KWRRWRRRRRRRWRRRWRRRWRWRRRWRWK.",
    ".KWRRWRRRRRRRWRRRWRRRWRWRRRWRWK.",
    ".KWRRRWWWRRRRWRRRWRRRWRWWWWRRWK.",
    ".KWRRRRRRWRRRWRRRWRRRWRWRRRRRWK.",
    ".KWRRRRRRWRRRWRRRWRRRWRWRRRRRWK.",
    ".KWRRRRRRWRRRWRRRWRRRWRWRRRRRWK.",
    ".KWRRWWWWRRRRWRRRRWWWRRWRRRRRWK.",
    ".KWRRRRRRRRRRRRRRRRRRRRRRRRRRWK.",
    ".KWRRRRRRRRRRRRRRRRRRRRRRRRRRWK.",
    "..KWRRRRRRRRRRRRRRRRRRRRRRRRWK..",
    "...KWRRRRRRRRRRRRRRRRRRRRRRWK...",
    "....KWRRRRRRRRRRRRRRRRRRRRWK....",
    ".....KWRRRRRRRRRRRRRRRRRRWK.....",
    "......KWRRRRRRRRRRRRRRRRWK......",
    ".......KWRRRRRRRRRRRRRRWK.......",
    "........KWRRRRRRRRRRRRWK........",
    ".........KWWWWWWWWWWWWK.........",
    "..........KKKKKKKKKKKK..........",
    "................................",
}};

// clang-format on

constexpr bool wellFormed(const Picture& p) {
    // A picture with too few rows is caught here as well: the array fills the rest with empty
    // views, whose size is 0 and not 32. Too many rows do not compile in the first place.
    for (std::string_view row : p)
        if (row.size() != kSize || row.find_first_not_of(".KWRB") != std::string_view::npos)
            return false;
    return true;
}
// toIcon indexes the rows without a bounds check and relies on this, so a new picture must be
// added to the assertion too.
static_assert(wellFormed(kInformation) && wellFormed(kStop), "icon rows are 32 known pixels");

// Black is the default case, so 'K' has no label of its own. A new letter needs a case here and a
// place in wellFormed's set; with only the latter it would come out black.
Color colorOf(char c) {
    switch (c) {
        case 'W':
            return White;
        case 'R':
            return Red;
        case 'B':
            return Blue;
        default:
            return Black;
    }
}

// Splits a picture into two planes of 32 * 32 = 1024 bytes, row by row. The 'K' at x = 14, y = 1
// lands at index 1 * 32 + 14 = 46, with opaque 1 and pixel Black.
Icon toIcon(const Picture& p) {
    Icon icon{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize),
              std::vector<std::uint8_t>(kSize * kSize)};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const char c = p[y][x];
            icon.opaque[y * kSize + x] = c != '.';
            // A transparent pixel is stored as Black, the same value as a 'K', so only the opaque
            // plane tells the two apart.
            icon.pixels[y * kSize + x] = c == '.' ? Black : colorOf(c);
        }
    return icon;
}

}  // namespace

const Icon& informationIcon() {
    // Converted on the first call and kept until the program ends, so callers may hold on to the
    // reference. Initialization of a local static is thread-safe.
    static const Icon icon = toIcon(kInformation);
    return icon;
}

const Icon& stopIcon() {
    // Built separately from the information icon, so a run that never asks for this one never
    // converts it.
    static const Icon icon = toIcon(kStop);
    return icon;
}

}  // namespace gfx
