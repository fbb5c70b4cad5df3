/*
 * Stores pictures as palette indices and draws on them within a clip region. Pixels are kept XORed
 * with blank_, so writers convert values on the way in and readRow converts them on the way out.
 * forEachRun hides the layout, handing fill and drawIcon contiguous pieces of rows. When a sparse
 * surface tracks its pages, writers mark them through touch(), and releaseBlankPages relies on
 * those marks to find pages it can return to the kernel.
 */
#include "platform/gfx/surface.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

const std::array<Rgb, 16>& palette() {
    static const std::array<Rgb, 16> p{{{0, 0, 0},
                                        {128, 0, 0},
                                        {0, 128, 0},
                                        {128, 128, 0},
                                        {0, 0, 128},
                                        {128, 0, 128},
                                        {0, 128, 128},
                                        {192, 192, 192},
                                        {128, 128, 128},
                                        {255, 0, 0},
                                        {0, 255, 0},
                                        {255, 255, 0},
                                        {0, 0, 255},
                                        {255, 0, 255},
                                        {0, 255, 255},
                                        {255, 255, 255}}};
    return p;
}

// Compares squared distances, with red taken from the low byte. The strict comparison keeps the
// lower index on a tie: 0x00404040 is 12288 away from both Black and DarkGray, and gives Black.
Color nearestColor(std::uint32_t colorref) {
    int r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
    int best = 0;
    long bestDist = LONG_MAX;
    for (int i = 0; i < 16; ++i) {
        const Rgb& p = palette()[i];
        long d = (r - p.r) * (r - p.r) + (g - p.g) * (g - p.g) + (b - p.b) * (b - p.b);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return static_cast<Color>(best);
}

Surface::Surface(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {
    // The storage starts as zeros, which already means Black, so a black surface needs no writes.
    if (fill != 0) std::fill(pixels_.begin(), pixels_.end(), fill);
}

Surface Surface::Sparse(int width, int height, std::uint8_t blank) {
    Surface s;
    s.width_ = width;
    s.height_ = height;
    s.blank_ = blank;
    s.striped_ = true;
    // Rounded up to whole pages so that each strip starts on a page boundary. At height 100 a
    // strip needs 6400 bytes and takes 8192; a width of 100 makes two strips.
    s.stripSize_ = (static_cast<std::size_t>(kStrip) * height + kPage - 1) / kPage * kPage;
    // All zeros: all blank.
    s.pixels_.resize((static_cast<std::size_t>(width) + kStrip - 1) / kStrip * s.stripSize_);
    // Pages are only given back where the storage starts on one.
    if (reinterpret_cast<std::uintptr_t>(s.pixels_.data()) % kPage == 0)
        s.pages_.assign((s.pixels_.size() + kPage - 1) / kPage, kZeros);
    return s;
}

void Surface::readRow(int x, int y, int n, std::uint8_t* out) const {
    const std::uint8_t blank = blank_;  // a local: out may not be taken to alias it
    std::uint8_t* __restrict to = out;
    for (int end = x + n; x < end;) {
        // A run ends at a strip's edge: ten pixels from x = 60 of a wide sparse surface are read
        // as 4 and then 6.
        const int run = std::min(storedRun(x), end - x);
        const std::uint8_t* __restrict from = stored(x, y);
        for (int i = 0; i < run; ++i) to[i] = from[i] ^ blank;
        to += run;
        x += run;
    }
}

// Only pages written to are looked at.  A page blank at two calls in a row
// (every byte zero) is given back: the first time it may be a sprite's way
// between two steps.  Neighbouring pages go back in one call, since each
// call makes the kernel flush every processor's address cache.
void Surface::releaseBlankPages() {
    static const std::size_t kSystemPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // pages_ is empty for a surface that does not track pages. With another system page size, the
    // marks would not match the units madvise works in.
    if (pages_.empty() || kSystemPage != kPage) return;
    std::uint8_t* base = pixels_.data();
    std::size_t runFrom = 0, runTo = 0;  // pages to give back, [runFrom, runTo)
    auto giveBack = [&] {
        // Private anonymous memory reads as zeros after MADV_DONTNEED, which is what these pages
        // held, so no pixel changes.
        if (runTo > runFrom) madvise(base + runFrom * kPage, (runTo - runFrom) * kPage, MADV_DONTNEED);
        runFrom = runTo = 0;
    };
    for (std::size_t page = 0; page < pages_.size(); ++page) {
        if (pages_[page] == kZeros) continue;
        std::size_t from = page * kPage, to = std::min(from + kPage, pixels_.size());
        const std::uint8_t* p = base + from;
        // With the first byte zero, comparing the page with itself shifted by one byte shows that
        // every byte equals the one before, hence zero.
        if (p[0] != 0 || std::memcmp(p, p + 1, to - from - 1) != 0) {
            pages_[page] = kWritten;
            continue;
        }
        if (pages_[page] == kWritten) {
            pages_[page] = kBlankOnce;
            continue;
        }
        pages_[page] = kZeros;
        if (to - from != kPage) continue;  // the last, partial page stays
        // A gap ends the collected run. If pages 3, 4 and 7 are to go, [3, 5) is given back on
        // reaching 7, and [7, 8) by the call after the loop.
        if (runTo != page) giveBack();
        if (runTo == runFrom) runFrom = page;
        runTo = page + 1;
    }
    giveBack();
}

void Surface::fill(const Rect& r, Color c, const Region& clip) {
    Rect target = r.intersect(bounds());
    // Zero exactly when c is the blank value, which is what the shortcuts below test.
    const auto value = static_cast<std::uint8_t>(c ^ blank_);
    for (const Rect& cr : clip.rects()) {
        Rect a = target.intersect(cr);
        if (a.empty()) continue;
        forEachRun(a, [&](std::size_t from, int, int, int n) {
            if (value == 0 && !dirty(from, from + n)) return;  // zeros already
            std::fill_n(pixels_.data() + from, n, value);
            // Writing zeros needs no mark: a page marked kZeros still holds only zeros, and any
            // other mark already allows for them.
            if (value != 0) touch(from, from + n);
        });
    }
}

void Surface::drawIcon(const Icon& icon, int x, int y, const Region& clip) {
    const std::uint8_t blank = blank_;  // a local: the rows written may not alias it
    Rect target = Rect{x, y, x + icon.width, y + icon.height}.intersect(bounds());
    if (target.empty()) return;
    for (const Rect& cr : clip.rects()) {
        Rect a = target.intersect(cr);
        if (a.empty()) continue;
        forEachRun(a, [&](std::size_t at, int px, int py, int n) {
            std::uint8_t* __restrict out = pixels_.data() + at;
            // The piece lies inside the icon's rectangle, so both differences are at least 0, even
            // when the icon starts left of or above the surface.
            const size_t from = static_cast<size_t>(py - y) * icon.width + (px - x);
            const std::uint8_t* opaque = icon.opaque.data() + from;
            const std::uint8_t* colour = icon.pixels.data() + from;
            // Each pixel picked with a mask rather than a branch, sixteen at
            // a time where SSE2 is there (every x86-64).
            int i = 0;
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            const __m128i unblank = _mm_set1_epi8(static_cast<char>(blank));
            for (; i + 16 <= n; i += 16) {
                auto* to = reinterpret_cast<__m128i*>(out + i);
                // keep is all ones where the mask byte is 0, so any nonzero mask byte draws, as in
                // the plain loop below.
                __m128i keep = _mm_cmpeq_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(opaque + i)), zero);
                __m128i value = _mm_xor_si128(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + i)), unblank);
                // All sixteen bytes are stored, the transparent ones with the value they had.
                _mm_storeu_si128(to, _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(to)),
                                                  _mm_andnot_si128(keep, value)));
            }
#endif
            // Finishes what is left of the run, 8 pixels when n is 40, or all of it without SSE2.
            for (; i < n; ++i)
                if (opaque[i]) out[i] = colour[i] ^ blank;
            // Marks the pages even if the whole piece was transparent; that costs only a later
            // look by releaseBlankPages.
            touch(at, at + n);
        });
    }
}

void Surface::hline(int x0, int x1, int y, Color c, const Region& clip) {
    fill({x0, y, x1, y + 1}, c, clip);
}

void Surface::vline(int x, int y0, int y1, Color c, const Region& clip) {
    fill({x, y0, x + 1, y1}, c, clip);
}

// The sides overlap at the corners, and entirely in a rectangle one pixel wide, which is harmless
// as they share one colour.
void Surface::frame(const Rect& r, Color c, const Region& clip) {
    if (r.empty()) return;
    hline(r.left, r.right, r.top, c, clip);
    hline(r.left, r.right, r.bottom - 1, c, clip);
    vline(r.left, r.top, r.bottom, c, clip);
    vline(r.right - 1, r.top, r.bottom, c, clip);
}

void Surface::copyFrom(const Surface& src, const Rect& srcRect, int dx, int dy,
                       const Region& clip) {
    Rect s = srcRect.intersect(src.bounds());
    // Shifted by the unclipped corner, so cutting the source does not move the rest: with
    // srcRect.left = -2 and dx = 5, source column 0 lands on 7.
    Rect target = s.offset(dx - srcRect.left, dy - srcRect.top).intersect(bounds());
    // Leads from a target pixel back to its source: in that case ox is -7, and column 7 reads
    // column 0.
    int ox = srcRect.left - dx, oy = srcRect.top - dy;
    for (const Rect& cr : clip.rects()) {
        Rect a = target.intersect(cr);
        for (int py = a.top; py < a.bottom; ++py)
            for (int px = a.left; px < a.right; ++px) set(px, py, src.at(px + ox, py + oy));
    }
}

}  // namespace gfx
