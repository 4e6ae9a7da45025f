#include "forms/raster/DamageRegion.h"

#include <algorithm>

namespace forms::raster {

void DamageRegion::Reserve(int width, int height, std::size_t pixels) {
    width_ = width;
    height_ = height;
    pixels_.assign(pixels, 0);
    Clear();
    MarkWhole();
}

void DamageRegion::Clear() {
    count_ = 0;
    whole_ = rectsMade_ = false;
}

void DamageRegion::Add(const Changes& changes) {
    if (changes.whole || changes.pixels.size() > pixels_.size() - count_)
        MarkWhole();
    if (whole_)
        return;
    for (const PixelChange& change : changes.pixels)
        pixels_[count_++] = change.index;
    rectsMade_ = false;
}

std::span<const std::uint32_t> DamageRegion::Pixels() const {
    return std::span<const std::uint32_t>(pixels_).first(whole_ ? 0 : count_);
}

// The first x of a column, rounded up, so that column x * kColumns / width_ holds x.
int DamageRegion::ColumnLeft(int column) const {
    return int((std::int64_t(column) * width_ + kColumns - 1) / kColumns);
}

std::span<const TRect> DamageRegion::Rects() {
    MakeRects();
    return std::span<const TRect>(rects_).first(rectCount_);
}

void DamageRegion::MakeRects() {
    if (rectsMade_)
        return;
    rectsMade_ = true;
    if (whole_) {
        rects_.front() = {0, 0, width_, height_};
        rectCount_ = 1;
        return;
    }
    std::array<int, kColumns> top, bottom;
    top.fill(height_);
    bottom.fill(0);
    const auto width = std::uint32_t(width_);
    for (std::uint32_t index : Pixels()) {
        int y = int(index / width), column = int(std::int64_t(index % width) * kColumns / width_);
        top[column] = std::min(top[column], y);
        bottom[column] = std::max(bottom[column], y + 1);
    }
    rectCount_ = 0;
    for (int column = 0; column < kColumns; ++column)
        if (top[column] < bottom[column])
            rects_[rectCount_++] = {ColumnLeft(column), top[column], ColumnLeft(column + 1),
                                    bottom[column]};
}

std::uint32_t DamageRegion::Area() {
    std::uint32_t area = 0;
    for (const TRect& rect : Rects())
        area += std::uint32_t(rect.Width() * rect.Height());
    return area;
}

} // namespace forms::raster
