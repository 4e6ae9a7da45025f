#include "saver/Landscape.h"

#include <algorithm>
#include <cstring>

namespace tavik {

namespace {

bool Straight(const Heights& heights, std::size_t x) {
    return heights[x + 1] - heights[x] == heights[x] - heights[x - 1];
}

// After count corners: those at columns first..last - 1, then the point at column last.
std::size_t FinishCorners(const Heights& heights, std::size_t first, std::size_t last,
                          std::span<forms::TPoint> corners, std::size_t count) {
    for (std::size_t x = first; x < last; ++x)
        if (!Straight(heights, x))
            corners[count++] = {int(x), heights[x]};
    corners[count++] = {int(last), heights[last]};
    return count;
}

} // namespace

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

std::size_t LandscapeCorners(const Heights& heights, int width, std::span<forms::TPoint> corners) {
    corners[0] = {0, heights[0]};
    return FinishCorners(heights, 1, std::size_t(std::max(width, 1)), corners, 1);
}

// Growing keeps what was found: the heights it was found for still tell when it holds.
std::span<const forms::TPoint> LandscapeLine::CornersOf(const Heights& heights, int width) {
    if (corners_.size() < heights.size()) {
        corners_.resize(heights.size());
        from_.resize(heights.size(), 0); // with a value, as GrowLandscape resizes: less code
    }
    const auto last = std::size_t(std::max(width, 1));
    // The heights compared and kept as bytes: the plain library calls are the least code.
    const std::int32_t* h = heights.data();
    std::int32_t* from = from_.data();
    const bool sameWidth = width == width_;
    if (sameWidth && std::memcmp(h, from, (last + 1) * sizeof *h) == 0)
        return std::span(corners_).first(count_);
    const bool moved = sameWidth && last > kScroll + 1 &&
                       std::memcmp(h, from + kScroll, (last + 1 - kScroll) * sizeof *h) == 0;
    std::memcpy(from, h, (last + 1) * sizeof *h);
    width_ = width;
    if (moved) {
        // The corners at columns 1..last - kScroll - 1 are those at kScroll + 1..last - 1 before,
        // moved left: each depends on its column's heights and its neighbours'. Moved in place,
        // as none moves right.
        corners_[0] = {0, heights[0]};
        std::size_t count = 1;
        for (std::size_t i = 1; i < count_ && std::size_t(corners_[i].x) < last; ++i)
            if (corners_[i].x > kScroll)
                corners_[count++] = {corners_[i].x - kScroll, corners_[i].y};
        count_ = FinishCorners(heights, last - kScroll, last, corners_, count);
    } else {
        count_ = LandscapeCorners(heights, width, corners_);
    }
    return std::span(corners_).first(count_);
}

void GrowLandscape(Heights& heights, int width) {
    auto needed = std::size_t(width) + kSegmentColumns;
    if (heights.empty() || heights.size() >= needed)
        return;
    heights.resize(std::size_t(width) + kSpareColumns, heights.back());
}

} // namespace tavik
