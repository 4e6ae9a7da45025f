// What changed in a window as a fixed number of tight rectangles, one per band of columns, for a
// backend that tells its compositor which parts of a buffer are new: however the changes fall,
// the count stays small, and a line that crosses the window keeps each rectangle close to the
// part of the line within its band.
#pragma once

#include "forms/Types.h"
#include "forms/raster/SoftwareWindow.h"

#include <array>
#include <cstdint>

namespace forms::raster {

constexpr int kDamageBands = 16;
// Band i covers the columns [i * w, (i + 1) * w) of the window, w = width / 16 rounded up; a
// band where nothing changed holds an empty rectangle.
using DamageBands = std::array<TRect, kDamageBands>;

// Each band whole, for a window of that size.
DamageBands WholeBands(int width, int height);
// The smallest rectangle around the changed pixels within each band.
DamageBands BandsOf(const Changes& changes, int width, int height);
// Each band of `bands` grows to hold the same band of `with`.
void Extend(DamageBands& bands, const DamageBands& with);
// The pixels the bands cover.
std::uint32_t Area(const DamageBands& bands);

} // namespace forms::raster
