/*
 * Moves the landscape line on by a step, reduces it to corners for drawing and widens it with the
 * window. All three functions work on the caller's height vector and keep nothing between calls,
 * so the caller must pass each returned slope into the next step.
 */
#include "saver/Landscape.h"

#include <algorithm>

namespace tavik {

std::int32_t StepLandscape(Heights& heights, std::int32_t slope, int width, int height,
                           std::int32_t r) {
    // Copying upward in place works because each source lies kScroll columns ahead and is read
    // before it is overwritten.
    for (int i = 0; i <= width; ++i)
        heights[std::size_t(i)] = heights[std::size_t(i + kScroll)];

    std::int32_t c = slope + 20 - r;
    for (std::int32_t j = 0; j < kSegmentColumns; ++j) {
        auto k = std::size_t(width + j);
        // Each column builds on the one before, so the line curves: with c = 100, column j = 2
        // adds 1 and j = 20 adds 10.
        std::int32_t value = c * j / 200 + heights[k - 1];
        if (value < kMargin) {
            value = kMargin;
            // With no bend left, the rest of the segment runs flat along the margin.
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
        bool straight = heights[x + 1] - heights[x] == heights[x] - heights[x - 1];
        if (!straight)
            corners[count++] = {int(x), heights[x]};
    }
    corners[count++] = {int(last), heights[last]};
    return count;
}

void GrowLandscape(Heights& heights, int width) {
    auto needed = std::size_t(width) + kSegmentColumns;
    if (heights.empty() || heights.size() >= needed)
        return;
    heights.resize(std::size_t(width) + kSpareColumns, heights.back());
}

} // namespace tavik
