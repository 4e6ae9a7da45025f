#include "forms/raster/RecentPolylines.h"

#include "forms/raster/LineWalk.h"
#include "forms/raster/Raster.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace forms::raster {

using walk::Int;

void RecentPolylines::Reserve(int width, int height, std::size_t pixels) {
    width_ = width;
    height_ = height;
    const std::size_t points =
        std::min(pixels, std::size_t(std::max(width, 0)) + std::size_t(std::max(height, 0)) + 2);
    for (KeptPolyline& kept : kept_) {
        kept.points.assign(points, {});
        kept.linePixels.assign(points, 0);
        kept.pixels.assign(pixels, 0);
        kept.rowLines.assign(points, 0);
        kept.pointCount = kept.keptLines = kept.rowCount = 0;
        kept.valid = false;
    }
}

bool RecentPolylines::KeptForSizeOf(const Surface& surface) const {
    return surface.Width() == width_ && surface.Height() == height_;
}

KeptPolyline* RecentPolylines::Same(std::span<const TPoint> points) {
    for (KeptPolyline& kept : kept_)
        if (kept.valid && kept.pointCount == points.size() &&
            std::memcmp(kept.points.data(), points.data(), points.size_bytes()) == 0)
            return &kept;
    return nullptr;
}

KeptPolyline& RecentPolylines::Oldest() {
    for (KeptPolyline& kept : kept_)
        if (!kept.valid)
            return kept;
    return kept_[0].lastUse <= kept_[1].lastUse ? kept_[0] : kept_[1];
}

KeptPolyline* RecentPolylines::Other(const KeptPolyline& kept) {
    KeptPolyline& other = &kept == &kept_[0] ? kept_[1] : kept_[0];
    return other.valid ? &other : nullptr;
}

namespace {

// Modulo 2^32, as the vectors compare: a point off the surface may lie anywhere.
TPoint operator-(TPoint a, TPoint b) {
    return {int(unsigned(a.x) - unsigned(b.x)), int(unsigned(a.y) - unsigned(b.y))};
}

// How a polyline lies on a kept one: its lines first..last-1 are the kept lines first + lineOffset
// on, moved by `by`, and lit by them.
struct Placement {
    const KeptPolyline* kept = nullptr;
    std::ptrdiff_t lineOffset = 0;
    TPoint by{};
    std::size_t first = 0;
    std::size_t last = 0;
};

// A moved polyline is looked for with its second line (its first, when it has one line) among
// the first lines of the kept one: a line that scrolls loses a few lines at its start and its
// first line is cut short. A place counts when the next few points agree as well, and of the
// places that count the one where the most lines agree: a landscape repeats its shapes (a flat
// stretch along a margin, the same slope again) often enough for a few lines to agree by chance.
constexpr std::size_t kLinesLookedAt = 32;
constexpr std::size_t kPointsAgreeing = 4;

// How many of the first `most` points are the old ones moved by `by`, up to the first that is
// not: two points a turn, where SSE2 compares them as one vector, for this runs along the whole of
// a landscape's line every frame.
std::size_t PointsMovedBy(const TPoint* points, const TPoint* old, std::size_t most, TPoint by) {
    std::size_t moved = 0;
#ifdef __SSE2__
    static_assert(sizeof(TPoint) == 2 * sizeof(std::int32_t));
    const __m128i offset = _mm_setr_epi32(by.x, by.y, by.x, by.y);
    for (; moved + 2 <= most; moved += 2) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points + moved));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(old + moved));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(now, _mm_add_epi32(before, offset))) != 0xFFFF)
            break;
    }
#endif
    while (moved < most && points[moved] - old[moved] == by)
        ++moved;
    return moved;
}

// Where the polyline's lines, from the one at which the kept polyline is found, lie on its kept
// lines, as far as they do each way.
Placement Stretch(const KeptPolyline& kept, std::span<const TPoint> points, std::size_t line,
                  std::size_t keptLine) {
    const std::span<const TPoint> old = kept.Points();
    Placement placement{&kept, std::ptrdiff_t(keptLine) - std::ptrdiff_t(line),
                        points[line] - old[keptLine], line, line};
    while (placement.first > 0 && keptLine + placement.first > line &&
           points[placement.first - 1] - old[keptLine + placement.first - 1 - line] == placement.by)
        --placement.first;
    const std::size_t most = std::min(points.size() - 1 - line, kept.keptLines - keptLine);
    placement.last +=
        PointsMovedBy(points.data() + line + 1, old.data() + keptLine + 1, most, placement.by);
    return placement;
}

Placement PlaceOn(const KeptPolyline& kept, std::span<const TPoint> points) {
    const std::span<const TPoint> old = kept.Points();
    const std::size_t line = points.size() >= 3 ? 1 : 0;
    const TPoint shape = points[line + 1] - points[line];
    const std::size_t agreeing = std::min(kPointsAgreeing, points.size() - line);
    Placement best;
    for (std::size_t k = 0; k < kept.keptLines && k < kLinesLookedAt; ++k) {
        if (old[k + 1] - old[k] != shape)
            continue;
        const TPoint by = points[line] - old[k];
        std::size_t agreed = 2;
        while (agreed < agreeing && k + agreed < old.size() &&
               points[line + agreed] - old[k + agreed] == by)
            ++agreed;
        if (agreed < agreeing)
            continue;
        const Placement placement = Stretch(kept, points, line, k);
        if (placement.last - placement.first > best.last - best.first)
            best = placement;
    }
    return best;
}

// A pen that keeps the index of every pixel it writes, from `next` on.
template <class Pen> struct KeepingPen {
    Pen& pen;
    std::uint32_t* next;
    void Set(std::size_t index) {
        *next++ = std::uint32_t(index);
        pen.Set(index);
    }
    void SetRow(std::size_t first, std::size_t end) {
        for (std::size_t index = first; index < end; ++index)
            *next++ = std::uint32_t(index);
        pen.SetRow(first, end);
    }
};

// A line rightward along a row at least this long is kept as a row.
constexpr int kShortestRow = 16;

bool IsRow(TPoint from, TPoint to) { return from.y == to.y && to.x - from.x >= kShortestRow; }

// Where the pixels and rows of kept lines written again are kept, when they are: kept line n is
// line n + lineShift of the polyline drawn.
struct Keeping {
    std::uint32_t* pixels;
    std::uint32_t* rows;
    std::ptrdiff_t lineShift;
};

// Writes the kept pixels from..end moved by shift (in pixel index, modulo 2^32), and keeps them
// when `keep` does: moved into the keeping first, a loop of vector additions, and written from
// there, for in one loop the pen's colours and count of notes no longer fit in registers.
template <bool kKeep, class Pen>
[[gnu::always_inline]] inline void WriteMoved(Pen& pen, const std::uint32_t* from,
                                              const std::uint32_t* end, std::uint32_t shift,
                                              Keeping& keep) {
    if constexpr (kKeep) {
        std::uint32_t* const out = keep.pixels;
        const auto count = std::size_t(end - from);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = from[i] + shift;
        keep.pixels = out + count;
        from = out;
        end = out + count;
        shift = 0;
    }
#pragma GCC unroll 4
    for (; from != end; ++from)
        pen.Set(*from + shift);
}

// Writes kept lines first..end-1 moved by shift, pixel by pixel between the rows and the rows as
// rows, and keeps them when `keep` does.
template <bool kKeep, class Pen>
void WriteKeptLines(Pen& caller, const KeptPolyline& kept, std::size_t first, std::size_t end,
                    std::uint32_t shift, Keeping& keep) {
    Pen pen = caller; // in registers: the caller's pen is also handed to the walks
    const std::uint32_t* const pixels = kept.pixels.data();
    const std::uint32_t* const bounds = kept.linePixels.data();
    const std::uint32_t* const rowsEnd = kept.rowLines.data() + kept.rowCount;
    const std::uint32_t* row =
        std::lower_bound(kept.rowLines.data(), rowsEnd, std::uint32_t(first));
    std::uint32_t at = bounds[first];
    for (; row != rowsEnd && *row < end; ++row) {
        WriteMoved<kKeep>(pen, pixels + at, pixels + bounds[*row], shift, keep);
        const std::uint32_t start = pixels[bounds[*row]] + shift;
        const std::uint32_t length = bounds[*row + 1] - bounds[*row];
        if constexpr (kKeep) {
            for (std::uint32_t i = 0; i < length; ++i)
                *keep.pixels++ = start + i;
            *keep.rows++ = std::uint32_t(std::ptrdiff_t(*row) + keep.lineShift);
        }
        pen.SetRow(start, std::size_t(start) + length);
        at = bounds[*row + 1];
    }
    WriteMoved<kKeep>(pen, pixels + at, pixels + bounds[end], shift, keep);
    caller = pen;
}

// The lines of points, those the placement puts on kept lines lit by those lines' pixels moved
// and the rest walked, every pixel kept in `into`, while the room lasts; returns the first line
// not drawn. The pen is copied into a local for the loops and back: the kept indices are unsigned
// ints, and a store of one could change a pen out of the loop's sight, which would then be read
// again after every pixel.
template <class Pen>
std::size_t DrawAndKeep(Pen& drawing, Int width, std::span<const TPoint> points,
                        const Placement& placement, KeptPolyline& into, std::size_t room) {
    Pen pen = drawing;
    std::uint32_t* const pixels = into.pixels.data();
    std::uint32_t* const linePixels = into.linePixels.data();
    KeepingPen<Pen> keeping{pen, pixels};
    std::uint32_t* rows = into.rowLines.data();
    auto walkLines = [&](std::size_t line, std::size_t end) {
        for (; line < end; ++line) {
            linePixels[line] = std::uint32_t(keeping.next - pixels);
            if (!walk::WalkInside(keeping, width, points[line], points[line + 1], room))
                break;
            if (IsRow(points[line], points[line + 1]))
                *rows++ = std::uint32_t(line);
        }
        return line;
    };
    auto drawnUpTo = [&](std::size_t line) {
        linePixels[line] = std::uint32_t(keeping.next - pixels);
        into.rowCount = std::size_t(rows - into.rowLines.data());
        drawing = pen;
        return line;
    };
    const std::size_t lines = points.size() - 1;
    std::size_t line = 0;
    const KeptPolyline* kept = placement.kept;
    if (kept != nullptr && placement.first < placement.last) {
        line = walkLines(0, placement.first);
        if (line < placement.first)
            return drawnUpTo(line);
        auto keptStart = [&](std::size_t moved) {
            return kept->linePixels[std::size_t(std::ptrdiff_t(moved) + placement.lineOffset)];
        };
        const std::uint32_t* const from = kept->pixels.data() + keptStart(line);
        const std::uint32_t* const end = kept->pixels.data() + keptStart(placement.last);
        if (std::size_t(end - from) <= room) {
            const std::uint32_t base = std::uint32_t(keeping.next - pixels) - keptStart(line);
            for (; line < placement.last; ++line)
                linePixels[line] = keptStart(line) + base;
            const auto shift = std::uint32_t(Int(placement.by.y) * width + placement.by.x);
            const auto firstKept =
                std::size_t(std::ptrdiff_t(placement.first) + placement.lineOffset);
            Keeping keep{keeping.next, rows, -placement.lineOffset};
            WriteKeptLines<true>(pen, *kept, firstKept,
                                 firstKept + (placement.last - placement.first), shift, keep);
            keeping.next = keep.pixels;
            rows = keep.rows;
            room -= std::size_t(end - from);
        }
    }
    return drawnUpTo(walkLines(line, lines));
}

} // namespace

// A polyline kept is drawn again from its pixels; any other is drawn and kept in place of the one
// used longest ago, its lines from the other kept one where they lie on its lines. The lines from
// the first point off the surface on are clipped, as DrawPolyline clips them, and not kept.
void DrawPolyline(Surface& surface, std::span<const TPoint> points, TColor pen,
                  RecentPolylines& recent) {
    if (!recent.KeptForSizeOf(surface)) {
        DrawPolyline(surface, points, pen);
        return;
    }
    if (KeptPolyline* same = recent.Same(points)) {
        bool drawn = false;
        surface.WriteInside(pen, [&](auto& drawing, std::size_t room) {
            if (same->linePixels[same->keptLines] > room)
                return;
            Keeping none{nullptr, nullptr, 0};
            WriteKeptLines<false>(drawing, *same, 0, same->keptLines, 0, none);
            drawn = true;
        });
        if (!drawn) {
            DrawPolyline(surface, points, pen);
            return;
        }
        walk::DrawLinesFrom(surface, points, same->keptLines, pen);
        recent.Use(*same);
        return;
    }
    const std::size_t inside = walk::PointsOnSurface(points, surface.Width(), surface.Height());
    if (inside < 2) {
        DrawPolyline(surface, points, pen);
        return;
    }
    KeptPolyline& into = recent.Oldest();
    into.valid = false;
    if (points.size() > into.points.size()) {
        DrawPolyline(surface, points, pen);
        return;
    }
    const KeptPolyline* other = recent.Other(into);
    // Only lines whose ends both lie on the surface light the kept pixels moved.
    const std::span<const TPoint> walked = points.first(inside);
    const Placement placement = other != nullptr ? PlaceOn(*other, walked) : Placement{};
    const Int width = surface.Width();
    std::size_t drawn = 0;
    surface.WriteInside(pen, [&](auto& p, std::size_t room) {
        drawn = DrawAndKeep(p, width, walked, placement, into, std::min(room, into.pixels.size()));
    });
    std::memcpy(into.points.data(), points.data(), points.size_bytes());
    into.pointCount = points.size();
    into.keptLines = drawn;
    into.valid = true;
    recent.Use(into);
    walk::DrawLinesFrom(surface, points, drawn, pen);
}

} // namespace forms::raster
