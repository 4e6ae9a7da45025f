#include "forms/raster/Raster.h"

#include "forms/raster/LineWalk.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace forms::raster {

namespace {

using walk::Int;
using walk::UInt;

// Fills columns left..right-1 of rows top..bottom-1; the bounds may lie anywhere.
void FillClipped(Surface& surface, Int left, Int top, Int right, Int bottom, TColor color) {
    left = std::max<Int>(left, 0);
    top = std::max<Int>(top, 0);
    right = std::min<Int>(right, surface.Width());
    bottom = std::min<Int>(bottom, surface.Height());
    if (left < right && top < bottom)
        surface.FillRect({int(left), int(top), int(right), int(bottom)}, color);
}

void Plot(Surface& surface, Int x, Int y, TColor color) {
    if (x >= 0 && y >= 0 && x < surface.Width() && y < surface.Height())
        surface.SetPixel(int(x), int(y), color);
}

TRect Normalized(TRect r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

// ---------------------------------------------------------------------------------------------
// Lines

// A LineTo seen along its major axis. Step i (0 <= i < length) lights major0 + majorStep * i on
// the major axis and minor0 + minorStep * k(i) on the other, where the Bresenham walk amounts to
//   k(i) = floor((2 * minorLength * i + length - 1 + bias) / (2 * length)).
// The bias makes a tie go to the smaller minor coordinate whichever way the line runs.
struct Line {
    bool xMajor = true;
    Int major0 = 0;
    Int minor0 = 0;
    Int majorStep = 1;
    Int minorStep = 1;
    Int length = 0;
    Int minorLength = 0;
    Int bias = 0;
};

// Exact diagonals count as y-major, which only matters for the excluded end.
Line DescribeLine(TPoint from, TPoint to) {
    const Int dx = Int(to.x) - from.x;
    const Int dy = Int(to.y) - from.y;
    Line line;
    line.xMajor = std::abs(dx) > std::abs(dy);
    const Int majorDelta = line.xMajor ? dx : dy;
    const Int minorDelta = line.xMajor ? dy : dx;
    line.major0 = line.xMajor ? from.x : from.y;
    line.minor0 = line.xMajor ? from.y : from.x;
    line.majorStep = majorDelta < 0 ? -1 : 1;
    line.minorStep = minorDelta < 0 ? -1 : 1;
    line.length = std::abs(majorDelta);
    line.minorLength = std::abs(minorDelta);
    line.bias = minorDelta < 0 ? 1 : 0;
    return line;
}

// Inclusive range of steps; empty when first > last.
struct StepRange {
    Int first = 0;
    Int last = -1;
};

// The steps whose major coordinate falls inside 0..extent-1; the rest can never be visible, so
// a line far outside costs nothing.
StepRange StepsWithinExtent(const Line& line, Int extent) {
    const Int first = line.majorStep > 0 ? -line.major0 : line.major0 - (extent - 1);
    const Int last = line.majorStep > 0 ? extent - 1 - line.major0 : line.major0;
    return {std::max<Int>(first, 0), std::min(last, line.length - 1)};
}

struct Division {
    Int quotient = 0;
    Int remainder = 0;
};

// (a * b + c) divided by d, for a, c, d below 2^34 and b below 2^32: the product may need more
// than 64 bits, so b is taken in two halves.
Division MulAddDivide(UInt a, UInt b, UInt c, UInt d) {
    const UInt high = a * (b >> 16);
    const UInt low = ((high % d) << 16) + a * (b & 0xFFFF) + c;
    return {Int(((high / d) << 16) + low / d), Int(low % d)};
}

// Where the Bresenham loop stands at a step: the pixel's coordinates and its error term.
struct WalkStart {
    Int major = 0;
    Int minor = 0;
    Int error = 0;
};

WalkStart StartOfWalk(const Line& line, Int step) {
    const Int twiceMinor = 2 * line.minorLength;
    const Int twiceMajor = 2 * line.length;
    // At step 0 the division's quotient is 0: its dividend is below its divisor.
    const Division start = step == 0
                               ? Division{0, line.length - 1 + line.bias}
                               : MulAddDivide(UInt(twiceMinor), UInt(step),
                                              UInt(line.length - 1 + line.bias), UInt(twiceMajor));
    return {line.major0 + line.majorStep * step, line.minor0 + line.minorStep * start.quotient,
            twiceMinor + start.remainder - twiceMajor + 1 - line.bias};
}

// Walks the given steps from the error term the Bresenham loop would have reached at the first:
// at each step the cursor lights its pixel, then moves along the minor axis when the error says
// so and along the major axis always.
template <class Cursor> void Walk(const Line& line, StepRange steps, Int error, Cursor& cursor) {
    const Int twiceMinor = 2 * line.minorLength;
    const Int twiceMajor = 2 * line.length;
    for (Int i = steps.first; i <= steps.last; ++i) {
        cursor.Plot();
        if (error + line.bias > 0) {
            cursor.StepMinor();
            error += twiceMinor - twiceMajor;
        } else {
            error += twiceMinor;
        }
        cursor.StepMajor();
    }
}

// A pixel by its coordinates, clipped as it is lit: for a line that may leave the surface.
struct PointCursor {
    Surface& surface;
    const Line& line;
    Int major;
    Int minor;
    TColor pen;
    void Plot() {
        if (line.xMajor)
            raster::Plot(surface, major, minor, pen);
        else
            raster::Plot(surface, minor, major, pen);
    }
    void StepMinor() { minor += line.minorStep; }
    void StepMajor() { major += line.majorStep; }
};

// A pixel by its index, with nothing to check: for a line whose every step lies on the surface.
struct IndexCursor {
    Surface& surface;
    Int index;
    Int minorStride;
    Int majorStride;
    TColor pen;
    void Plot() { surface.SetInside(std::size_t(index), pen); }
    void StepMinor() { index += minorStride; }
    void StepMajor() { index += majorStride; }
};

void WalkLine(Surface& surface, const Line& line, StepRange steps, TColor pen) {
    const WalkStart start = StartOfWalk(line, steps.first);
    PointCursor cursor{surface, line, start.major, start.minor, pen};
    Walk(line, steps, start.error, cursor);
}

void WalkLineInside(Surface& surface, const Line& line, StepRange steps, TColor pen) {
    const WalkStart start = StartOfWalk(line, steps.first);
    const Int width = surface.Width();
    IndexCursor cursor{surface,
                       Int(line.xMajor ? surface.Index(int(start.major), int(start.minor))
                                       : surface.Index(int(start.minor), int(start.major))),
                       line.minorStep * (line.xMajor ? width : 1),
                       line.majorStep * (line.xMajor ? 1 : width), pen};
    Walk(line, steps, start.error, cursor);
}

// Both ends inside the minor axis's extent put every step there: the minor coordinate moves one
// way only.
bool MinorWithin(const Line& line, Int extent) {
    const Int end = line.minor0 + line.minorStep * line.minorLength;
    return line.minor0 >= 0 && line.minor0 < extent && end >= 0 && end < extent;
}

// ---------------------------------------------------------------------------------------------
// Ellipses

// Beyond this the midpoint error terms (of the order of 16 * a^2 * b) would not fit in 64 bits.
constexpr Int kMaxEllipseExtent = Int(1) << 19;

// The integer midpoint walk over the lower-right quarter of an outline width x height, in
// coordinates relative to the bounding box's top-left corner. Rows come in increasing order and,
// within a row, columns in decreasing order, so the first point of a row is its rightmost.
// For a tall narrow ellipse the walk reaches the middle column before the bottom row, leaving
// the outline open at the top and bottom; GDI leaves it open too.
class QuarterWalk {
  public:
    QuarterWalk(Int width, Int height)
        : a_(width - 1), b_(height - 1), halfWidth_(width / 2), x_(a_), y_(height / 2) {
        const Int p = b_ % 2;
        ex_ = 4 * b_ * b_ * (1 - a_);
        ey_ = 4 * a_ * a_ * (1 + p);
        err_ = ex_ + ey_ + a_ * a_ * p;
    }
    // No size tried ever walks past the bottom row; stopping there anyway keeps every point
    // inside the bounding box.
    bool Done() const { return x_ < halfWidth_ || y_ > b_; }
    Int X() const { return x_; }
    Int Y() const { return y_; }
    void Advance() {
        const Int e2 = 2 * err_;
        if (e2 >= ex_) {
            --x_;
            ex_ += 8 * b_ * b_;
            err_ += ex_;
        }
        if (e2 <= ey_) {
            ++y_;
            ey_ += 8 * a_ * a_;
            err_ += ey_;
        }
    }

  private:
    Int a_;
    Int b_;
    Int halfWidth_;
    Int x_;
    Int y_;
    Int ex_ = 0;
    Int ey_ = 0;
    Int err_ = 0;
};

// A quarter point of the outline, or the brush's row given its rightmost outline column x, and
// their mirror images: columns left and right, rows bottom and top.
struct Mirrored {
    Int left;
    Int right;
    Int bottom;
    Int top;
};

Mirrored MirroredPoint(const TRect& box, Int x, Int y) {
    const Int right = Int(box.Left) + x;
    const Int bottom = Int(box.Top) + y;
    return {Int(box.Left) + box.Right - 1 - right, right, bottom,
            Int(box.Top) + box.Bottom - 1 - bottom};
}

// The brush lies between the outline's extremes, right excluded.
Mirrored MirroredRow(const TRect& box, Int x, Int y) {
    const Int bottom = Int(box.Top) + y;
    return {Int(box.Right) - x, Int(box.Left) + x, bottom, Int(box.Top) + box.Bottom - 1 - bottom};
}

void PlotMirrored(Surface& surface, const TRect& box, Int x, Int y, TColor pen) {
    const Mirrored at = MirroredPoint(box, x, y);
    Plot(surface, at.right, at.bottom, pen);
    Plot(surface, at.left, at.bottom, pen);
    Plot(surface, at.right, at.top, pen);
    Plot(surface, at.left, at.top, pen);
}

void FillMirroredRow(Surface& surface, const TRect& box, Int x, Int y, TColor brush) {
    const Mirrored at = MirroredRow(box, x, y);
    FillClipped(surface, at.left, at.bottom, at.right, at.bottom + 1, brush);
    FillClipped(surface, at.left, at.top, at.right, at.top + 1, brush);
}

// An ellipse whose box lies on the surface: its outline's points found once and kept on the
// stack, then the brush in one pass and the pen in another, each with the record's room made
// once. Each row of the walk fills only its own two rows, so a row's brush never covers another
// row's outline, and the brush before all of the outline lights what the brush before each
// row's outline does. False, with the outline not drawn, for more points than are kept, a box
// off the surface, or more pixels than the room.
constexpr std::size_t kOutlinePointsKept = 1024;

bool DrawEllipseInside(Surface& surface, const TRect& box, Int width, Int height, TColor pen,
                       TColor brush) {
    if (box.Left < 0 || box.Top < 0 || box.Right > surface.Width() || box.Bottom > surface.Height())
        return false;
    // Left unset: only the points the walk finds are read.
    struct {
        Int x;
        Int y;
    } outline[kOutlinePointsKept];
    std::size_t count = 0;
    for (QuarterWalk walk(width, height); !walk.Done(); walk.Advance()) {
        if (count == kOutlinePointsKept)
            return false;
        outline[count++] = {walk.X(), walk.Y()};
    }
    auto index = [&surface](Int x, Int y) { return surface.Index(int(x), int(y)); };
    bool drawn = false;
    surface.WriteInside(brush, [&](auto& p, std::size_t room) {
        if (std::size_t(width) * std::size_t(height) > room)
            return;
        Int row = -1;
        for (std::size_t i = 0; i < count; ++i) {
            const Int x = outline[i].x, y = outline[i].y;
            if (y == row)
                continue;
            row = y;
            const Mirrored at = MirroredRow(box, x, y);
            if (at.left >= at.right)
                continue;
            p.SetRow(index(at.left, at.bottom), index(at.right, at.bottom));
            p.SetRow(index(at.left, at.top), index(at.right, at.top));
        }
        drawn = true;
    });
    if (!drawn)
        return false;
    surface.WriteInside(pen, [&](auto& p, std::size_t room) {
        if (4 * count > room) {
            drawn = false;
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Mirrored at = MirroredPoint(box, outline[i].x, outline[i].y);
            p.Set(index(at.right, at.bottom));
            p.Set(index(at.left, at.bottom));
            p.Set(index(at.right, at.top));
            p.Set(index(at.left, at.top));
        }
    });
    return drawn;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Points

// Two comparisons a point: a negative coordinate seen unsigned is past any extent.
std::size_t walk::PointsOnSurface(std::span<const TPoint> points, int surfaceWidth,
                                  int surfaceHeight) {
    const auto width = std::uint32_t(surfaceWidth);
    const auto height = std::uint32_t(surfaceHeight);
    std::size_t inside = 0;
#ifdef __SSE2__
    // Four points a turn, in two vectors of two: unsigned order is signed order with the sign bit
    // flipped, and SSE2 compares signed only.
    static_assert(sizeof(TPoint) == 2 * sizeof(std::int32_t));
    const __m128i flip = _mm_set1_epi32(INT32_MIN);
    const __m128i limits =
        _mm_xor_si128(_mm_setr_epi32(int(width), int(height), int(width), int(height)), flip);
    auto below = [&](const TPoint* two) {
        const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(two));
        return _mm_cmplt_epi32(_mm_xor_si128(pair, flip), limits);
    };
    for (; inside + 4 <= points.size(); inside += 4) {
        const TPoint* four = points.data() + inside;
        if (_mm_movemask_epi8(_mm_and_si128(below(four), below(four + 2))) != 0xFFFF)
            break;
    }
#endif
    while (inside < points.size() && std::uint32_t(points[inside].x) < width &&
           std::uint32_t(points[inside].y) < height)
        ++inside;
    return inside;
}

// ---------------------------------------------------------------------------------------------
// Surface

#ifdef __linux__
namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
} // namespace
#endif

void* AllocatePixels(std::size_t bytes) {
#ifdef __linux__
    if (bytes >= kLargePage) {
        const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* pixels = std::aligned_alloc(kLargePage, rounded);
        if (pixels == nullptr)
            throw std::bad_alloc();
        madvise(pixels, rounded, MADV_HUGEPAGE);
        return pixels;
    }
#endif
    return ::operator new(bytes);
}

void FreePixels(void* pixels, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
    if (bytes >= kLargePage) {
        std::free(pixels);
        return;
    }
#endif
    ::operator delete(pixels);
}

Surface::Surface(int width, int height, TColor fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), fill) {}

// For a change too broad to note pixel by pixel.
void Surface::GiveUpLog() {
    if (log_ != nullptr)
        log_->GiveUp();
}

void Surface::Fill(TColor color) {
    GiveUpLog();
    std::fill(pixels_.begin(), pixels_.end(), color);
}

void Surface::ClearMarks() {
    for (TColor& pixel : pixels_)
        pixel &= kColorBits;
}

void Surface::FillRect(TRect rect, TColor color) {
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, width_);
    const int bottom = std::min(rect.Bottom, height_);
    if (left >= right || top >= bottom)
        return;
    // An area larger than the log's room is no longer worth noting pixel by pixel; within the
    // room, the log has room for every pixel the fill may change.
    const std::size_t area = std::size_t(right - left) * std::size_t(bottom - top);
    if (log_ != nullptr && !log_->HasRoomFor(area)) {
        log_->GiveUp();
        PlainPen pen(pixels_.data(), color);
        for (int y = top; y < bottom; ++y)
            pen.SetRow(Index(left, y), Index(right, y));
        return;
    }
    WriteInside(color, [&](auto& pen, std::size_t) {
        for (int y = top; y < bottom; ++y)
            pen.SetRow(Index(left, y), Index(right, y));
    });
}

void Surface::Blit(const Surface& source, int x, int y) {
    GiveUpLog();
    const Int left = std::max<Int>(x, 0);
    const Int top = std::max<Int>(y, 0);
    const Int right = std::min<Int>(Int(x) + source.width_, width_);
    const Int bottom = std::min<Int>(Int(y) + source.height_, height_);
    for (Int row = top; row < bottom && left < right; ++row) {
        const auto from =
            source.pixels_.begin() + std::ptrdiff_t((row - y) * source.width_ + (left - x));
        std::copy(from, from + std::ptrdiff_t(right - left),
                  pixels_.begin() + std::ptrdiff_t(row * width_ + left));
    }
}

void Surface::CopyRect(const Surface& source, TRect rect) {
    GiveUpLog();
    const int left = std::max(rect.Left, 0);
    const int top = std::max(rect.Top, 0);
    const int right = std::min({rect.Right, width_, source.width_});
    const int bottom = std::min({rect.Bottom, height_, source.height_});
    for (int y = top; y < bottom && left < right; ++y) {
        const auto from = source.pixels_.begin() + std::ptrdiff_t(y) * source.width_;
        std::copy(from + left, from + right, pixels_.begin() + std::ptrdiff_t(y) * width_ + left);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void DrawLine(Surface& surface, TPoint from, TPoint to, TColor pen) {
    if (surface.Contains(from.x, from.y) && surface.Contains(to.x, to.y)) {
        bool drawn = false;
        surface.WriteInside(pen, [&](auto& p, std::size_t room) {
            drawn = walk::WalkInside(p, surface.Width(), from, to, room);
        });
        if (drawn)
            return;
    }
    const Line line = DescribeLine(from, to);
    const Int extent = line.xMajor ? surface.Width() : surface.Height();
    const Int minorExtent = line.xMajor ? surface.Height() : surface.Width();
    const StepRange steps = StepsWithinExtent(line, extent);
    if (steps.first > steps.last)
        return;
    if (MinorWithin(line, minorExtent))
        WalkLineInside(surface, line, steps, pen);
    else
        WalkLine(surface, line, steps, pen);
}

std::int64_t LineMinorAt(TPoint from, TPoint to, std::int64_t step) {
    const Line line = DescribeLine(from, to);
    if (line.length == 0)
        return line.minor0;
    const Division k = MulAddDivide(UInt(2 * line.minorLength), UInt(step),
                                    UInt(line.length - 1 + line.bias), UInt(2 * line.length));
    return line.minor0 + line.minorStep * k.quotient;
}

// The points of a polyline up to the first that lies off the surface are walked as one, while
// the log's room lasts; the rest line by line. The landscape's last point lies one column past
// the right edge.
void DrawPolyline(Surface& surface, std::span<const TPoint> points, TColor pen) {
    const std::size_t inside = walk::PointsOnSurface(points, surface.Width(), surface.Height());
    std::size_t walked = 1;
    if (inside >= 2) {
        // Read once: the pen's stores of pixels, unsigned ints, may alias the surface's int width.
        const Int width = surface.Width();
        surface.WriteInside(pen, [&](auto& p, std::size_t room) {
            for (; walked < inside; ++walked)
                if (!walk::WalkInside(p, width, points[walked - 1], points[walked], room))
                    return;
        });
    }
    walk::DrawLinesFrom(surface, points, walked - 1, pen);
}

void DrawRectangle(Surface& surface, TRect corners, TColor pen, TColor brush) {
    const TRect box = Normalized(corners);
    const Int left = box.Left, top = box.Top, right = box.Right, bottom = box.Bottom;
    // GDI draws nothing for a single pixel either.
    if (left == right || top == bottom || (right - left == 1 && bottom - top == 1))
        return;
    // The outline and the inside cover the box between them: in one colour, one fill (the
    // bicycle's erase, black on black).
    if (pen == brush) {
        FillClipped(surface, left, top, right, bottom, pen);
        return;
    }
    FillClipped(surface, left + 1, top + 1, right - 1, bottom - 1, brush);
    FillClipped(surface, left, top, right, top + 1, pen);
    FillClipped(surface, left, bottom - 1, right, bottom, pen);
    FillClipped(surface, left, top, left + 1, bottom, pen);
    FillClipped(surface, right - 1, top, right, bottom, pen);
}

void DrawEllipse(Surface& surface, TRect corners, TColor pen, TColor brush) {
    const TRect box = Normalized(corners);
    const Int width = Int(box.Right) - box.Left;
    const Int height = Int(box.Bottom) - box.Top;
    if (width <= 2 || height <= 2) {
        DrawRectangle(surface, box, pen, brush);
        return;
    }
    if (width > kMaxEllipseExtent || height > kMaxEllipseExtent)
        return;
    if (DrawEllipseInside(surface, box, width, height, pen, brush))
        return;
    Int row = -1;
    for (QuarterWalk walk(width, height); !walk.Done(); walk.Advance()) {
        // The brush goes down before the row's outline points so it never covers one of them.
        if (walk.Y() != row) {
            row = walk.Y();
            FillMirroredRow(surface, box, walk.X(), row, brush);
        }
        PlotMirrored(surface, box, walk.X(), walk.Y(), pen);
    }
}

} // namespace forms::raster
