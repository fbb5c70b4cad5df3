// A sparse surface reads exactly as a plain one filled with its blank
// value, and gives back the memory of pages that hold only blank pixels.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <random>

#include "platform/gfx/surface.h"

namespace gfx {
namespace {

// Two tests watch a sparse surface from different sides. One sends the same random drawing to it
// and to a plain surface, then compares what they read back. The other asks the kernel, through
// mincore, which pages behind its pixels are in memory, so it depends on the address that stored()
// gives for a pixel and on the system's page size. There the order of drawing, erasing and
// releasing matters, since each check builds on the state left before it.
constexpr std::uint8_t kBlank = 16;

// Whether the page holding the surface's pixel (x, y) is in memory.
bool Resident(const Surface& s, int x, int y) {
    const long page = sysconf(_SC_PAGESIZE);
    // mincore accepts only a page-aligned address, so the pixel's address is rounded down: with
    // 4096-byte pages, 10000 becomes 8192.
    auto at = reinterpret_cast<std::uintptr_t>(s.stored(x, y));
    unsigned char in = 0;
    EXPECT_EQ(mincore(reinterpret_cast<void*>(at - at % page), 1, &in), 0);
    return in & 1;
}

// How many pages of the surface's storage are in memory.
int ResidentPages(const Surface& s) {
    const long page = sysconf(_SC_PAGESIZE);
    auto from = reinterpret_cast<std::uintptr_t>(s.stored(0, 0));
    auto to = reinterpret_cast<std::uintptr_t>(s.stored(s.width() - 1, s.height() - 1)) + 1;
    // One byte a page, rounded up: 4097 bytes need two entries with 4096-byte pages. The start is
    // not rounded down, so the storage must begin on a page boundary or mincore fails.
    std::vector<unsigned char> in((to - from + page - 1) / page);
    EXPECT_EQ(mincore(reinterpret_cast<void*>(from), to - from, in.data()), 0);
    int n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

Icon Checker(int size) {
    Icon icon{size, size, {}, {}};
    // Colours run from 0 to 15, so the icon itself never draws kBlank. Pixel 34 of a 32-wide icon
    // is row 1, column 2: the sum 3 makes it transparent.
    for (int i = 0; i < size * size; ++i) {
        icon.pixels.push_back(static_cast<std::uint8_t>(i % 16));
        icon.opaque.push_back((i / size + i % size) % 3 != 0);
    }
    return icon;
}

TEST(SparseSurface, ReadsAsAPlainSurfaceFilledWithItsBlank) {
    Surface plain(300, 250, static_cast<Color>(kBlank));
    Surface sparse = Surface::Sparse(300, 250, kBlank);
    Region all(plain.bounds());
    Region clip(Rect{0, 0, 200, 250});
    clip.add(Rect{220, 10, 300, 240});
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pos(-40, 300), colour(0, 16);
    const Icon icon = Checker(32);
    Surface source(40, 40, Yellow);
    source.fill({5, 5, 30, 30}, Blue, all);
    for (int step = 0; step < 200; ++step) {
        int x = pos(rng), y = pos(rng);
        auto c = static_cast<Color>(colour(rng));  // kBlank too: an erase
        for (Surface* s : {&plain, &sparse}) {
            switch (step % 4) {
                case 0: s->fill({x, y, x + 40, y + 25}, c, clip); break;
                case 1: s->drawIcon(icon, x, y, clip); break;
                case 2: s->copyFrom(source, source.bounds(), x, y, clip); break;
                default:
                    // set takes no clip region, so positions off the surface are left out here.
                    if (plain.bounds().contains(x, y)) s->set(x, y, c);
            }
        }
    }
    std::vector<std::uint8_t> row(300);
    for (int y = 0; y < 250; ++y) {
        sparse.readRow(0, y, 300, row.data());
        for (int x = 0; x < 300; ++x) {
            ASSERT_EQ(sparse.at(x, y), plain.at(x, y)) << x << "," << y;
            ASSERT_EQ(row[x], plain.at(x, y)) << x << "," << y;
        }
    }
}

TEST(SparseSurface, GivesBackPagesThatHoldOnlyBlankPixels) {
    Surface s = Surface::Sparse(1280, 1024, kBlank);
    Region all(s.bounds());
    EXPECT_FALSE(Resident(s, 600, 500)) << "nothing written: nothing in memory";
    s.fill({0, 400, 1280, 600}, static_cast<Color>(kBlank), all);  // a bare desktop painted
    EXPECT_FALSE(Resident(s, 600, 500)) << "blank over blank writes nothing";
    s.fill({600, 500, 632, 532}, Red, all);   // a sprite
    s.fill({100, 900, 132, 932}, Blue, all);  // another, far away
    EXPECT_TRUE(Resident(s, 600, 500));
    // Tiles of 64 by 64, for example, would give two each: the first sprite crosses row 512, the
    // second column 128.
    EXPECT_EQ(ResidentPages(s), 2 + 2) << "each sprite takes the two tiles it lies on, not its rows";
    s.fill({600, 500, 632, 532}, static_cast<Color>(kBlank), all);  // the first erased
    s.releaseBlankPages();
    EXPECT_TRUE(Resident(s, 600, 500)) << "blank once: kept, a sprite may come back";
    s.releaseBlankPages();
    for (int y = 500; y < 532; ++y) EXPECT_FALSE(Resident(s, 600, y)) << "row " << y;
    EXPECT_TRUE(Resident(s, 100, 900)) << "a page still holding a sprite stays";
    EXPECT_EQ(s.at(100, 900), Blue);
    EXPECT_EQ(s.at(600, 500), kBlank);
    s.set(610, 510, Green);  // written again after being given back
    EXPECT_EQ(s.at(610, 510), Green);
    // This pixel was Red before the erase, so it shows that a page written again comes back blank
    // around the new pixel.
    EXPECT_EQ(s.at(611, 510), kBlank);
}

}  // namespace
}  // namespace gfx
