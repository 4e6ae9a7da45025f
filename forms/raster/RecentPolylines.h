// The last polylines a window drew on its surface, kept as the pixels their lines lit, so that a
// polyline drawn again, where it was or moved, writes those pixels instead of walking its lines
// anew: a line of one shape lights the same pixels wherever it lies on the surface, moved with it.
// A frame that erases the line it drew last and draws it again scrolled (the landscape) walks only
// its new lines, and a pixel costs its write and one index read.
#pragma once

#include "forms/Types.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace forms::raster {

class Surface;

// One polyline as it was drawn: its points, and the indices of the pixels its first keptLines
// lines lit (those up to the first point off the surface, while the room lasted) in the order lit,
// those of line i (from point i to point i + 1) from pixels[linePixels[i]] to
// pixels[linePixels[i + 1]]. The lines after the kept ones were clipped. Of the kept lines, those
// rightward along a row (rowLines, in order) are written again as rows, as their walk wrote them,
// four pixels at a time where they agree.
struct KeptPolyline {
    std::vector<TPoint> points;
    std::vector<std::uint32_t> linePixels;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint32_t> rowLines;
    std::size_t pointCount = 0;
    std::size_t keptLines = 0;
    std::size_t rowCount = 0;
    std::uint64_t lastUse = 0;
    bool valid = false;

    std::span<const TPoint> Points() const { return {points.data(), pointCount}; }
};

class RecentPolylines {
  public:
    // Room for polylines of up to `pixels` pixels on a surface of that size, and of as many points
    // as its width and height together and two (a polyline across it once, as the landscape is,
    // has a point a column at most); forgets what was kept. Allocates; nothing else does.
    void Reserve(int width, int height, std::size_t pixels);
    // Whether what is kept was drawn on a surface of this one's size.
    bool KeptForSizeOf(const Surface& surface) const;
    // The kept polyline with exactly these points, or none.
    KeptPolyline* Same(std::span<const TPoint> points);
    // Where the next polyline is kept: in place of none, or of the one used longest ago.
    KeptPolyline& Oldest();
    // The kept polyline other than that one, or none.
    KeptPolyline* Other(const KeptPolyline& kept);
    void Use(KeptPolyline& kept) { kept.lastUse = ++uses_; }

  private:
    std::array<KeptPolyline, 2> kept_;
    int width_ = 0;
    int height_ = 0;
    std::uint64_t uses_ = 0;
};

// The same pixels as DrawPolyline(surface, points, pen), drawn from a kept polyline where one
// fits, and kept in recent. Defined with the raster.
void DrawPolyline(Surface& surface, std::span<const TPoint> points, TColor pen,
                  RecentPolylines& recent);

} // namespace forms::raster
