// The landscape: one height per pixel column, scrolled left and extended on the right by a
// short curved segment whose bend follows a random walk.
#pragma once

#include "forms/Types.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavik {

// The runtime's 32-bit linear congruential generator. It starts at 0 and is never seeded, so
// every run draws the same numbers and shows the same landscape for a given screen size.
class Random {
  public:
    // A whole number in 0..range-1: the upper 32 bits of seed * range after the seed moves on.
    std::uint32_t Draw(std::uint32_t range) {
        seed_ = seed_ * 134775813u + 1u;
        return std::uint32_t((std::uint64_t(seed_) * range) >> 32);
    }
    std::uint32_t Seed() const { return seed_; }

  private:
    std::uint32_t seed_ = 0;
};

using Heights = std::vector<std::int32_t>;

// How far the landscape moves left on each step, and how many columns a step computes past the
// right edge.
constexpr int kScroll = 8;
constexpr int kSegmentColumns = 21;
// The lowest and highest rows the line may reach, counted from the top and bottom edges.
constexpr int kMargin = 10;
// A window's landscape holds its width plus this many columns.
constexpr int kSpareColumns = 100;

// One step on a window width x height with the draw r in 0..40: scrolls columns 0..width left by
// kScroll, then computes columns width..width+20 from the slope, clamping them to the margins.
// Returns the new slope. Needs heights.size() >= width + kSegmentColumns and width >= 1.
std::int32_t StepLandscape(Heights& heights, std::int32_t slope, int width, int height,
                           std::int32_t r);

// The corners of the landscape line from column 0 to column max(width, 1), written into
// corners (which must hold max(width, 1) + 1 points): a column is left out where the line steps
// by the same amount on both sides of it. A run of columns that all step by the same amount is
// one straight line under GDI's line rule, so the polyline through the corners lights the same
// pixels as a LineTo to every column. Returns the number of corners.
std::size_t LandscapeCorners(const Heights& heights, int width, std::span<forms::TPoint> corners);

// The same corners after one StepLandscape on the same width, from the `count` corners found before
// it: the step moved every column kScroll left, so the corners it kept are the old ones moved, and
// only the columns past them are looked at.
std::size_t ScrolledLandscapeCorners(const Heights& heights, int width,
                                     std::span<forms::TPoint> corners, std::size_t count);

// Makes room for a window that has become wider than the landscape holds: the new columns
// continue the line at its last height. Allocates only when the window has grown.
void GrowLandscape(Heights& heights, int width);

} // namespace tavik
