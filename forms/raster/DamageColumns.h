// Damage for a compositor that keeps few rectangles: wlroots (sway) repaints the bounding box of
// more than 20, counted over this commit and the one before as pixman cuts them into bands, and
// with its pixman renderer that box is copied pixel by pixel; a scrolling line damaged tightly
// takes hundreds of rectangles, and its box is most of the screen. Instead the window's
// kDamageColumns equal columns, each as tall as the rows its changed pixels span: few, and at the
// same places from frame to frame, so that a column's rectangles of two commits join into one.
#pragma once

#include "forms/Types.h"

#include <array>
#include <cstdint>
#include <span>

namespace forms::raster {

constexpr int kDamageColumns = 6;
using DamageColumns = std::array<TRect, kDamageColumns>;

// The columns of a window of that size that hold the pixels (by index, y * width + x), left to
// right; empty ones left out. Returns how many.
std::size_t ColumnsAround(std::span<const std::uint32_t> pixels, int width, int height,
                          DamageColumns& columns);

} // namespace forms::raster
