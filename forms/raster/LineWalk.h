// The walks of lines whose ends lie on the surface, by pixel index and without clipping, for the
// raster's lines and polylines and for the polylines kept to be drawn again; and the lines of a
// polyline left to DrawLine after them.
#pragma once

#include "forms/Types.h"
#include "forms/raster/Raster.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace forms::raster::walk {

// Coordinates are ints, but their differences and the error terms derived from them are not:
// everything in between is done in 64 bits so that far-out shapes stay exact.
using Int = std::int64_t;
using UInt = std::uint64_t;

// How many points from the first lie on a surface of that size, up to the first that does not.
std::size_t PointsOnSurface(std::span<const TPoint> points, int surfaceWidth, int surfaceHeight);

// The polyline's lines from line `line` on (from point line to point line + 1, and so on), each
// drawn and clipped as DrawLine draws it.
inline void DrawLinesFrom(Surface& surface, std::span<const TPoint> points, std::size_t line,
                          TColor pen) {
    for (; line + 1 < points.size(); ++line)
        DrawLine(surface, points[line], points[line + 1], pen);
}

// A run of count pixels from index on, stride apart; returns the index after it.
template <class Pen>
[[gnu::always_inline]] inline Int Run(Pen& pen, Int index, Int count, Int stride) {
    if (stride == 1) {
        pen.SetRow(std::size_t(index), std::size_t(index + count));
        return index + count;
    }
    for (const Int end = index + count * stride; index != end; index += stride)
        pen.Set(std::size_t(index));
    return index;
}

// A line from index along its major axis, which it steps length times, moving minor times along
// the other: straight and exactly diagonal lines are one run; a line whose minor coordinate moves
// once (one column of the landscape, steeper than a diagonal) two, the second from the step where
// the walk's error would first move it; the rest is the walk, from step 0, where the error term
// needs no division.
template <class Pen>
[[gnu::always_inline]] inline void WalkMajor(Pen& pen, Int index, Int length, Int minor,
                                             Int majorStride, Int minorStride, Int bias) {
    if (minor == 0 || minor == length) {
        Run(pen, index, length, minor == 0 ? majorStride : majorStride + minorStride);
        return;
    }
    if (minor == 1) {
        // k(i) of Line is 1 from 2 * i + length - 1 + bias >= 2 * length on (halved by a
        // shift: the sum is positive).
        const Int first = Int(UInt(length + 2 - bias) >> 1);
        index = Run(pen, index, first, majorStride);
        Run(pen, index + minorStride, length - first, majorStride);
        return;
    }
    // The walk's error term with the tie's bias added in.
    Int error = 2 * minor - length + bias;
    for (Int i = 0; i < length; ++i) {
        pen.Set(std::size_t(index));
        if (error > 0) {
            index += minorStride;
            error += 2 * (minor - length);
        } else {
            error += 2 * minor;
        }
        index += majorStride;
    }
}

// A line whose ends both lie on the surface lights only pixels there (the box of its ends holds
// them all), so it is walked without clipping, by pixel index; false, with nothing drawn, when it
// may light more pixels than room, which it counts down. The signs are decided by branches, which
// a polyline of the landscape, all rightward, always takes the same way. The pen writes the pixels
// (Surface::WriteInside); inlined, it keeps its state in registers along a whole polyline.
template <class Pen>
[[gnu::always_inline]] inline bool WalkInside(Pen& pen, Int width, TPoint from, TPoint to,
                                              std::size_t& room) {
    Int dx = Int(to.x) - from.x;
    Int dy = Int(to.y) - from.y;
    Int xStride = 1;
    Int yStride = width;
    if (dx < 0) {
        dx = -dx;
        xStride = -1;
    }
    Int bias = 0; // see Line: a tie goes to the smaller minor coordinate
    if (dy < 0) {
        dy = -dy;
        yStride = -width;
        bias = 1;
    }
    const Int index = Int(from.y) * width + from.x;
    const std::size_t steps = std::size_t(std::max(dx, dy));
    if (steps > room)
        return false;
    room -= steps;
    if (dx > dy)
        WalkMajor(pen, index, dx, dy, xStride, yStride, bias);
    else
        WalkMajor(pen, index, dy, dx, yStride, xStride, xStride < 0 ? 1 : 0);
    return true;
}

} // namespace forms::raster::walk
