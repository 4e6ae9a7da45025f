#include "saver/Landscape.h"

#include <algorithm>

namespace tavik {

namespace {

bool Straight(const Heights& heights, std::size_t x) {
    return heights[x + 1] - heights[x] == heights[x] - heights[x - 1];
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
    auto last = std::size_t(std::max(width, 1));
    std::size_t count = 0;
    corners[count++] = {0, heights[0]};
    for (std::size_t x = 1; x < last; ++x) {
        if (!Straight(heights, x))
            corners[count++] = {int(x), heights[x]};
    }
    corners[count++] = {int(last), heights[last]};
    return count;
}

void LandscapeLine::Fit(std::size_t columns) {
    if (corners_.size() < columns) {
        corners_.resize(columns);
        from_.resize(columns);
        width_ = -1;
    }
}

// The corners at columns 1..last - kScroll - 1 are those at kScroll + 1..last - 1 before, moved
// left: each depends on its column's heights and its neighbours'. Moved in place, as none moves
// right.
std::size_t LandscapeLine::MovedCorners(const Heights& heights, std::size_t last) {
    std::size_t count = 0;
    corners_[count++] = {0, heights[0]};
    std::size_t i = 1;
    while (i < count_ && corners_[i].x <= kScroll)
        ++i;
    for (; i < count_ && std::size_t(corners_[i].x) < last; ++i)
        corners_[count++] = {corners_[i].x - kScroll, corners_[i].y};
    for (std::size_t x = last - kScroll; x < last; ++x)
        if (!Straight(heights, x))
            corners_[count++] = {int(x), heights[x]};
    corners_[count++] = {int(last), heights[last]};
    return count;
}

std::span<const forms::TPoint> LandscapeLine::CornersOf(const Heights& heights, int width) {
    const auto last = std::size_t(std::max(width, 1));
    const auto columns = std::ptrdiff_t(last + 1);
    const auto moved = std::ptrdiff_t(last + 1 - kScroll);
    if (width == width_ && std::equal(heights.begin(), heights.begin() + columns, from_.begin()))
        return std::span(corners_).first(count_);
    if (width == width_ && last > kScroll + 1 &&
        std::equal(heights.begin(), heights.begin() + moved, from_.begin() + kScroll))
        count_ = MovedCorners(heights, last);
    else
        count_ = LandscapeCorners(heights, width, corners_);
    std::copy(heights.begin(), heights.begin() + columns, from_.begin());
    width_ = width;
    return std::span(corners_).first(count_);
}

void GrowLandscape(Heights& heights, int width) {
    auto needed = std::size_t(width) + kSegmentColumns;
    if (heights.empty() || heights.size() >= needed)
        return;
    heights.resize(std::size_t(width) + kSpareColumns, heights.back());
}

} // namespace tavik
