#include "platform/gfx/opaque_runs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

namespace {

// Bit i set when p[i] XOR blank is below 16, for i < n <= 64: sixteen
// pixels a step where SSE2 is there (every x86-64), eight a step in a
// 64-bit word elsewhere.
std::uint64_t OpaqueBits(const std::uint8_t* p, int n, std::uint8_t blank) {
    std::uint64_t bits = 0;
    int i = 0;
#if defined(__SSE2__)
    const __m128i clear = _mm_set1_epi8(16);
    const __m128i unblank = _mm_set1_epi8(static_cast<char>(blank));
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_xor_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), unblank);
        __m128i isClear = _mm_cmpeq_epi8(_mm_min_epu8(v, clear), clear);
        auto mask = static_cast<std::uint16_t>(~_mm_movemask_epi8(isClear));
        bits |= static_cast<std::uint64_t>(mask) << i;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL, kLow7 = 0x7F7F7F7F7F7F7F7FULL;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            w ^= blank * 0x0101010101010101ULL;
            std::uint64_t t = w & kHigh;
            // The top bit of each byte whose high nibble is zero, exactly.
            std::uint64_t zero = ~(((t & kLow7) + kLow7) | t | kLow7);
            // Gather those eight bits into one byte, byte k to bit k.
            std::uint64_t packed = ((zero >> 7) * 0x0102040810204080ULL) >> 56;
            bits |= packed << i;
        }
    }
    for (; i < n; ++i) bits |= static_cast<std::uint64_t>((p[i] ^ blank) < 16) << i;
    return bits;
}

// The runs of one row, as [start, end) pairs, appended to runs.
void RowRuns(const std::uint8_t* row, int left, int width, std::uint8_t blank,
             std::vector<int>& runs) {
    for (int chunk = 0; chunk < width; chunk += 64) {
        int n = std::min(64, width - chunk);
        std::uint64_t bits = OpaqueBits(row + chunk, n, blank);
        while (bits) {
            int start = std::countr_zero(bits);
            int length = std::countr_one(bits >> start);
            int from = left + chunk + start, to = from + length;
            if (start == 0 && !runs.empty() && runs.back() == from)
                runs.back() = to;  // the run goes on from the chunk before
            else
                runs.insert(runs.end(), {from, to});
            bits = start + length >= 64 ? 0 : bits & ~((std::uint64_t{1} << (start + length)) - 1);
        }
    }
}

}  // namespace

void OpaqueRuns(const Surface& s, const Rect& area, std::vector<Rect>& out) {
    Rect a = area.intersect(s.bounds());
    if (a.empty()) return;
    // Scratch kept from call to call: the layer reads a few sprites a step.
    static thread_local std::vector<int> runs;
    static thread_local std::vector<std::size_t> above, current;  // indices into out
    above.clear();
    for (int y = a.top; y < a.bottom; ++y) {
        runs.clear();
        for (int x = a.left; x < a.right;) {
            const int n = std::min(s.storedRun(x), a.right - x);
            RowRuns(s.stored(x, y), x, n, s.blank(), runs);
            x += n;
        }
        current.clear();
        std::size_t match = 0;
        for (std::size_t i = 0; i < runs.size(); i += 2) {
            int start = runs[i], end = runs[i + 1];
            while (match < above.size() && out[above[match]].left < start) ++match;
            if (match < above.size() && out[above[match]].left == start &&
                out[above[match]].right == end) {
                out[above[match]].bottom = y + 1;
                current.push_back(above[match]);
            } else {
                out.push_back({start, y, end, y + 1});
                current.push_back(out.size() - 1);
            }
        }
        std::swap(above, current);
    }
}

}  // namespace gfx
