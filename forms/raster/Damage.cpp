#include "forms/raster/Damage.h"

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

} // namespace

void Damage::Reset(int width, int height, int bandWidth) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    bandWidth_ = std::max(1, bandWidth);
    std::size_t count = std::size_t((width_ + bandWidth_ - 1) / bandWidth_);
    bands_.assign(count, Band{kNothing, kNothing});
    rects_.clear();
    rects_.reserve(count);
}

bool Damage::Empty() const {
    return std::none_of(bands_.begin(), bands_.end(), [](Band b) { return b.top < b.bottom; });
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
    for (int band = left / bandWidth_; band <= (right - 1) / bandWidth_; ++band) {
        Band& b = bands_[std::size_t(band)];
        if (b.top >= b.bottom)
            b = {top, bottom};
        else
            b = {std::min(b.top, top), std::max(b.bottom, bottom)};
    }
}

// Every pixel of GDI's line lies within half a pixel of the ideal line through its ends, along
// the line's minor axis, and within the box of its ends. So the pixels in one band's columns lie
// on the rows the ideal line crosses from half a column before the band to half a column after
// it; one row more each way covers the rounding.
void Damage::AddLine(TPoint from, TPoint to) {
    std::int64_t x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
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

std::span<const TRect> Damage::Take() {
    rects_.clear();
    for (std::size_t i = 0; i < bands_.size(); ++i) {
        Band& b = bands_[i];
        if (b.top >= b.bottom)
            continue;
        int left = int(i) * bandWidth_;
        int right = std::min(left + bandWidth_, width_);
        if (!rects_.empty() && rects_.back().Right == left && rects_.back().Top == b.top &&
            rects_.back().Bottom == b.bottom)
            rects_.back().Right = right;
        else
            rects_.push_back({left, b.top, right, b.bottom});
        b = {kNothing, kNothing};
    }
    return rects_;
}

} // namespace forms::raster
