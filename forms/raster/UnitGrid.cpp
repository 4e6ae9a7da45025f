/*
 * Rounds a damaged rectangle outward to pixel edges that are also unit edges, finding how often
 * the two meet from the greatest common divisor.
 */
#include "forms/raster/UnitGrid.h"

#include <algorithm>
#include <numeric>

namespace forms::raster {

int UnitPeriod(int pixels, int units) {
    // 1920 pixels over 1280 units share the divisor 640, so the edges meet every 3 pixels.
    return pixels > 0 && units > 0 ? pixels / std::gcd(pixels, units) : 1;
}

TRect OnWholeUnits(const TRect& rect, int width, int height, int unitsAcross, int unitsDown) {
    int across = UnitPeriod(width, unitsAcross);
    int down = UnitPeriod(height, unitsDown);
    auto below = [](int at, int period) { return at - at % period; };
    auto above = [](int at, int period) { return (at + period - 1) / period * period; };
    return {below(rect.Left, across), below(rect.Top, down),
            std::min(above(rect.Right, across), width), std::min(above(rect.Bottom, down), height)};
}

} // namespace forms::raster
