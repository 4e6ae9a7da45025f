#include "saver/Landscape.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) && !defined(_WIN32)
#include <emmintrin.h>
#define TAVIK_CORNERS_BY_VECTOR 1
#endif

namespace tavik {

std::int32_t StepLandscape(Heights& heights, std::int32_t slope, int width, int height,
                           std::int32_t r) {
    for (int i = 0; i <= width; ++i)
        heights[std::size_t(i)] = heights[std::size_t(i + kScroll)];

    std::int32_t c = slope + 20 - r;
    for (std::int32_t j = 0; j < kSegmentColumns; ++j) {
        auto k = std::size_t(width + j);
        std::int32_t value = c * j / 200 + heights[k - 1];
        if (value < kMargin) {
            value = kMargin;
            c = 0;
        }
        if (value > height - kMargin) {
            value = height - kMargin;
            c = 0;
        }
        heights[k] = value;
    }
    return c;
}

#ifdef TAVIK_CORNERS_BY_VECTOR
namespace {

// Bit i set where column at + i is a corner: sixteen columns by the same comparison as the
// loop below, four to a vector, for the two lines of a frame cross every column of the screen
// while one column in three or four is a corner. Reads columns at - 1 to at + 16.
unsigned CornerBits(const std::int32_t* at) {
    auto straight = [](const std::int32_t* p) {
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        return _mm_cmpeq_epi32(_mm_sub_epi32(after, here), _mm_sub_epi32(here, before));
    };
    const __m128i low = _mm_packs_epi32(straight(at), straight(at + 4));
    const __m128i high = _mm_packs_epi32(straight(at + 8), straight(at + 12));
    return ~unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high))) & 0xFFFFu;
}

// The corners among columns x.. in blocks of sixteen up to last (excluded), from corners[count]
// on; returns the first column not looked at.
std::size_t CornersByVector(const Heights& heights, std::size_t x, std::size_t last,
                            forms::TPoint* corners, std::size_t& count) {
    const std::int32_t* h = heights.data();
    forms::TPoint* out = corners + count;
    for (; x + 16 <= last; x += 16) {
        for (unsigned bits = CornerBits(h + x); bits != 0; bits &= bits - 1) {
            const auto column = std::uint32_t(x) + std::uint32_t(__builtin_ctz(bits));
            out->x = int(column);
            out->y = h[column];
            ++out;
        }
    }
    count = std::size_t(out - corners);
    return x;
}

} // namespace
#endif

namespace {

// The corners among columns x..last-1, column by column from corners[count] on, then the line's
// end at column last; returns the number of corners.
[[gnu::always_inline]] inline std::size_t CornersToTheEnd(const Heights& heights, std::size_t x,
                                                          std::size_t last,
                                                          std::span<forms::TPoint> corners,
                                                          std::size_t count) {
    for (; x < last; ++x) {
        bool straight = heights[x + 1] - heights[x] == heights[x] - heights[x - 1];
        if (!straight)
            corners[count++] = {int(x), heights[x]};
    }
    corners[count++] = {int(last), heights[last]};
    return count;
}

} // namespace

std::size_t LandscapeCorners(const Heights& heights, int width, std::span<forms::TPoint> corners) {
    auto last = std::size_t(std::max(width, 1));
    std::size_t count = 0;
    corners[count++] = {0, heights[0]};
    std::size_t x = 1;
#ifdef TAVIK_CORNERS_BY_VECTOR
    x = CornersByVector(heights, x, last, corners.data(), count);
#endif
    return CornersToTheEnd(heights, x, last, corners, count);
}

// The Windows build finds them all again: its file has no room for this.
std::size_t ScrolledLandscapeCorners(const Heights& heights, int width,
                                     std::span<forms::TPoint> corners, std::size_t count) {
#ifndef _WIN32
    // The new line's column x is the old one's x + kScroll up to column width - 1, so a corner
    // at x needs the old test at x + kScroll, which the old corners hold up to width - 1.
    if (width > 2 * kScroll) {
        std::size_t from = 1;
        while (from + 1 < count && corners[from].x <= kScroll)
            ++from;
        // Moved down whole, then left: two loops a compiler turns into copies and vectors.
        const std::size_t moved = count - 1 - from;
        std::memmove(&corners[1], &corners[from], moved * sizeof(forms::TPoint));
        std::size_t to = 1;
        for (; to <= moved; ++to)
            corners[to].x -= kScroll;
        corners[0] = {0, heights[0]};
        return CornersToTheEnd(heights, std::size_t(width - kScroll), std::size_t(width), corners,
                               to);
    }
#endif
    (void)count;
    return LandscapeCorners(heights, width, corners);
}

void GrowLandscape(Heights& heights, int width) {
    auto needed = std::size_t(width) + kSegmentColumns;
    if (heights.empty() || heights.size() >= needed)
        return;
    heights.resize(std::size_t(width) + kSpareColumns, heights.back());
}

} // namespace tavik
