/*
 * Places the bicycle by the heights under its columns and boxes it for erasing, which must happen
 * before those heights change.
 */
#include "saver/Bicycle.h"

#include <algorithm>
#include <climits>

using forms::TPoint;
using forms::TRect;

namespace tavik {

std::optional<Bicycle> BicycleOn(const Heights& heights, int width) {
    int m = width / 2;
    // The leftmost column read is m - 20: width 40 gives index 0, width 39 would give -1.
    if (m < 20)
        return std::nullopt;
    auto h = [&heights, m](int dx) { return heights[std::size_t(m + dx)]; };
    return Bicycle{
        {m - 30, h(-20) - 1, m - 10, h(-20) - 20},
        {m, h(10) - 1, m + 20, h(10) - 20},
        {{m - 20, h(-20) - 10},
         {m - 7, h(-7) - 20},
         {m - 18, h(-18) - 28},
         {m + 10, h(10) - 32},
         {m + 1, h(1) - 20},
         {m + 10, h(10) - 10}},
        {m + 5, h(8) - 27, m + 15, h(10) - 37},
    };
}

TRect BoundsOf(const Bicycle& bicycle) {
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    auto cover = [&box](int left, int top, int right, int bottom) {
        // Wheels arrive with Top below Bottom, 99 and 80 at height 100, so both edges enter each
        // min and max.
        box = {std::min({box.Left, left, right}), std::min({box.Top, top, bottom}),
               std::max({box.Right, left, right}), std::max({box.Bottom, top, bottom})};
    };
    for (const TRect& r : {bicycle.rearWheel, bicycle.frontWheel, bicycle.handlebar})
        cover(r.Left, r.Top, r.Right, r.Bottom);
    // A point lights its own pixel, and the box excludes its right and bottom edges, hence the +
    // 1.
    for (TPoint p : bicycle.frame)
        cover(p.x, p.y, p.x + 1, p.y + 1);
    return box;
}

} // namespace tavik
