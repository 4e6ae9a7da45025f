#include "saver/Landscape.h"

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

void GrowLandscape(Heights& heights, int width) {
    auto needed = std::size_t(width) + kSegmentColumns;
    if (heights.empty() || heights.size() >= needed)
        return;
    heights.resize(std::size_t(width) + kSpareColumns, heights.back());
}

} // namespace tavik
