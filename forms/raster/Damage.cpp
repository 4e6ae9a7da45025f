#include "forms/raster/Damage.h"

#include "forms/raster/Raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace forms::raster {

namespace {

constexpr int kNothing = 0;

// Lines longer than this are marked by the box of their ends: the products below would not fit in
// 64 bits, and no window is that large.
constexpr std::int64_t kLongestExactLine = std::int64_t(1) << 29;

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return -FloorDiv(-n, d); }

bool IsEmpty(const Damage::Span& s) { return s.top >= s.bottom; }
// Spans that touch count as one: joining them adds no row.
bool Apart(const Damage::Span& a, const Damage::Span& b) {
    return a.bottom < b.top || b.bottom < a.top;
}
Damage::Span Joined(const Damage::Span& a, const Damage::Span& b) {
    return {std::min(a.top, b.top), std::max(a.bottom, b.bottom)};
}

} // namespace

void Damage::Reset(int width, int height, int bandWidth) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    bandWidth_ = std::max(1, bandWidth);
    std::size_t count = std::size_t((width_ + bandWidth_ - 1) / bandWidth_);
    bands_.assign(count, Band{});
    rects_.clear();
    rects_.reserve(2 * count);
}

bool Damage::Empty() const {
    return std::all_of(bands_.begin(), bands_.end(),
                       [](const Band& b) { return IsEmpty(b.spans[0]) && IsEmpty(b.spans[1]); });
}

// A third span apart from both joins the nearer of its neighbours: the two spans kept are then
// the ones with the widest gap between them.
void Damage::Mark(Band& band, Span rows) {
    Span& upper = band.spans[0];
    Span& lower = band.spans[1];
    if (IsEmpty(upper)) {
        upper = rows;
    } else if (!Apart(upper, rows)) {
        upper = Joined(upper, rows);
    } else if (IsEmpty(lower)) {
        lower = rows;
    } else if (!Apart(lower, rows)) {
        lower = Joined(lower, rows);
    } else {
        Span s[3] = {upper, lower, rows};
        std::sort(std::begin(s), std::end(s),
                  [](const Span& a, const Span& b) { return a.top < b.top; });
        if (s[1].top - s[0].bottom <= s[2].top - s[1].bottom)
            upper = Joined(s[0], s[1]), lower = s[2];
        else
            upper = s[0], lower = Joined(s[1], s[2]);
        return;
    }
    if (IsEmpty(lower))
        return;
    if (!Apart(upper, lower))
        upper = Joined(upper, lower), lower = Span{kNothing, kNothing};
    else if (lower.top < upper.top)
        std::swap(upper, lower);
}

void Damage::AddRect(TRect rect) {
    int left = std::max(std::min(rect.Left, rect.Right), 0);
    int right = std::min(std::max(rect.Left, rect.Right), width_);
    int top = std::max(std::min(rect.Top, rect.Bottom), 0);
    int bottom = std::min(std::max(rect.Top, rect.Bottom), height_);
    if (left < right && top < bottom)
        MarkBands(left, right, top, bottom);
}

// Rows top..bottom-1 (already clipped) in every band that columns left..right-1 reach.
void Damage::MarkBands(int left, int right, int top, int bottom) {
    for (int band = left / bandWidth_; band <= (right - 1) / bandWidth_; ++band)
        Mark(bands_[std::size_t(band)], Span{top, bottom});
}

// The rows of a line longer than tall only ever move one way, so a band's rows are the ones the
// raster lights at its first and last column.
void Damage::AddFlatLine(TPoint from, TPoint to) {
    const std::int64_t x0 = from.x;
    const std::int64_t length = std::abs(std::int64_t(to.x) - x0);
    const std::int64_t xStep = to.x < from.x ? -1 : 1;
    auto rowAt = [&](std::int64_t x) { return LineMinorAt(from, to, (x - x0) * xStep); };
    std::int64_t first = std::max<std::int64_t>(xStep > 0 ? x0 : x0 - length + 1, 0);
    std::int64_t last = std::min<std::int64_t>(xStep > 0 ? x0 + length - 1 : x0, width_ - 1);
    for (std::int64_t left = first; left <= last;) {
        std::int64_t right = std::min<std::int64_t>((left / bandWidth_ + 1) * bandWidth_ - 1, last);
        std::int64_t a = rowAt(left), b = rowAt(right);
        std::int64_t top = std::max<std::int64_t>(std::min(a, b), 0);
        std::int64_t bottom = std::min<std::int64_t>(std::max(a, b) + 1, height_);
        if (top < bottom)
            MarkBands(int(left), int(right + 1), int(top), int(bottom));
        left = right + 1;
    }
}

// Every pixel of GDI's line lies within half a pixel of the ideal line through its ends, along
// the line's minor axis, and within the box of its ends. So the pixels in one band's columns lie
// on the rows the ideal line crosses from half a column before the band to half a column after
// it; one row more each way covers the rounding.
void Damage::AddLine(TPoint from, TPoint to) {
    std::int64_t x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
    if (std::abs(x1 - x0) > std::abs(y1 - y0) && std::abs(x1 - x0) < kLongestExactLine) {
        AddFlatLine(from, to);
        return;
    }
    std::int64_t left = std::max<std::int64_t>(std::min(x0, x1), 0);
    std::int64_t right = std::min<std::int64_t>(std::max(x0, x1) + 1, width_);
    std::int64_t lineTop = std::min(y0, y1), lineBottom = std::max(y0, y1) + 1;
    if (left >= right || lineBottom <= 0 || lineTop >= height_)
        return;
    std::int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx < 0) {
        dx = -dx;
        dy = -dy;
        x0 = x1;
        y0 = y1;
    }
    for (std::int64_t bandLeft = left; bandLeft < right;) {
        std::int64_t bandRight =
            std::min<std::int64_t>((bandLeft / bandWidth_ + 1) * bandWidth_, right);
        std::int64_t top = lineTop, bottom = lineBottom;
        if (dx != 0 && dx < kLongestExactLine && std::abs(dy) < kLongestExactLine) {
            // Twice the rise from the start to the band's outer half-columns, over 2 dx.
            std::int64_t a = dy * (2 * (bandLeft - x0) - 1);
            std::int64_t b = dy * (2 * (bandRight - x0) - 1);
            top = std::max(top, FloorDiv(std::min(a, b), 2 * dx) + y0 - 1);
            bottom = std::min(bottom, CeilDiv(std::max(a, b), 2 * dx) + y0 + 2);
        }
        top = std::max<std::int64_t>(top, 0);
        bottom = std::min<std::int64_t>(bottom, height_);
        if (top < bottom)
            MarkBands(int(bandLeft), int(bandRight), int(top), int(bottom));
        bandLeft = bandRight;
    }
}

// A span joins the previous band's rectangle with the same rows: one of the last three
// rectangles, as each band hands out two at most.
std::span<const TRect> Damage::Take() {
    rects_.clear();
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        int left = int(i) * bandWidth_;
        int right = std::min(left + bandWidth_, width_);
        for (Span& span : bands_[i].spans) {
            if (IsEmpty(span))
                continue;
            auto same = std::find_if(
                rects_.rbegin(), rects_.rbegin() + std::min<std::ptrdiff_t>(3, std::ssize(rects_)),
                [&](const TRect& r) {
                    return r.Right == left && r.Top == span.top && r.Bottom == span.bottom;
                });
            if (same != rects_.rbegin() + std::min<std::ptrdiff_t>(3, std::ssize(rects_)))
                same->Right = right;
            else
                rects_.push_back({left, span.top, right, span.bottom});
            span = {kNothing, kNothing};
        }
    }
    return rects_;
}

} // namespace forms::raster
