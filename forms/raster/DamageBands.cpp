/*
 * Sorts changed pixels by column into bands of equal width and grows one rectangle in each. Extend
 * pairs bands by position, so both sets must come from the same window width.
 */
#include "forms/raster/DamageBands.h"

#include <algorithm>
#include <cstddef>

namespace forms::raster {

namespace {

int BandWidth(int width) { return (width + kDamageBands - 1) / kDamageBands; }

} // namespace

DamageBands WholeBands(int width, int height) {
    DamageBands bands{};
    int step = BandWidth(width);
    // Rounding up can use the columns early, hence the clamp: width 100 gives step 7, band 14
    // covers 98..99 and band 15 is empty.
    for (int i = 0; i < kDamageBands; ++i)
        bands[std::size_t(i)] = {std::min(i * step, width), 0, std::min((i + 1) * step, width),
                                 height};
    return bands;
}

DamageBands BandsOf(const Changes& changes, int width, int height) {
    if (changes.whole)
        return WholeBands(width, height);
    DamageBands bands{};
    int step = BandWidth(width);
    for (const PixelChange& change : changes.pixels) {
        int x = int(change.index % std::uint32_t(width));
        int y = int(change.index / std::uint32_t(width));
        // Sixteen steps reach at least width, so x / step stays below kDamageBands.
        TRect& band = bands[std::size_t(x / step)];
        band = Union(band, {x, y, x + 1, y + 1});
    }
    return bands;
}

void Extend(DamageBands& bands, const DamageBands& with) {
    for (std::size_t i = 0; i < bands.size(); ++i)
        bands[i] = Union(bands[i], with[i]);
}

std::uint32_t Area(const DamageBands& bands) {
    std::uint32_t area = 0;
    for (const TRect& band : bands)
        if (!IsEmpty(band))
            area += std::uint32_t(band.Width() * band.Height());
    return area;
}

} // namespace forms::raster
