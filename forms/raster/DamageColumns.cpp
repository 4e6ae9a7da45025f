/*
 * Sorts changed pixels into equal columns, keeping the rows each column spans, and packs the
 * columns touched to the front of the caller's array.
 */
#include "forms/raster/DamageColumns.h"

#include <algorithm>

namespace forms::raster {

namespace {

// The first x of a column, rounded up, so that column x * kDamageColumns / width holds x.
int ColumnLeft(int column, int width) {
    // Rounding up matches the rounding down in ColumnsAround: at width 10, column 1 starts at 2,
    // as x = 1 gives 6 / 10 = 0 and x = 2 gives 12 / 10 = 1.
    return int((std::int64_t(column) * width + kDamageColumns - 1) / kDamageColumns);
}

} // namespace

std::size_t ColumnsAround(std::span<const std::uint32_t> pixels, int width, int height,
                          DamageColumns& columns) {
    std::array<int, kDamageColumns> top, bottom;
    // An inverted span, so a column no pixel reaches fails top < bottom below.
    top.fill(height);
    bottom.fill(0);
    const auto across = std::uint32_t(width);
    for (std::uint32_t index : pixels) {
        int y = int(index / across);
        auto column = std::size_t(std::uint64_t(index % across) * kDamageColumns / across);
        top[column] = std::min(top[column], y);
        bottom[column] = std::max(bottom[column], y + 1);
    }
    // Entries from count on keep their old contents.
    std::size_t count = 0;
    for (std::size_t column = 0; column < kDamageColumns; ++column)
        if (top[column] < bottom[column])
            columns[count++] = {ColumnLeft(int(column), width), top[column],
                                ColumnLeft(int(column) + 1, width), bottom[column]};
    return count;
}

} // namespace forms::raster
