#include "forms/raster/DamageRegion.h"

#include <algorithm>

namespace forms::raster {

namespace {

std::uint32_t PixelsIn(const TRect& rect) { return std::uint32_t(rect.Width() * rect.Height()); }

} // namespace

void DamageRegion::Reserve(int width, int height, std::size_t pixels, std::size_t rects) {
    width_ = width;
    height_ = height;
    pixels_.assign(pixels, 0);
    sorting_.assign(rects > 0 ? pixels : 0, 0);
    rowEnds_.assign(rects > 0 ? std::size_t(height) + 1 : 0, 0);
    rects_.assign(std::max<std::size_t>(rects, 1), {});
    ratio_ = 2;
    covered_.assign(rects, 0);
    above_.reserve(rects);
    here_.reserve(rects);
    Clear();
    MarkWhole();
}

void DamageRegion::Clear() {
    count_ = 0;
    whole_ = false;
    sorted_ = rectsMade_ = false;
}

void DamageRegion::Note(std::uint32_t index) {
    if (count_ == pixels_.size()) {
        MarkWhole();
        return;
    }
    pixels_[count_++] = index;
    sorted_ = rectsMade_ = false;
}

void DamageRegion::Add(const Changes& changes) {
    if (changes.whole)
        MarkWhole();
    for (const PixelChange& change : changes.pixels) {
        if (whole_)
            return;
        Note(change.index);
    }
}

void DamageRegion::Add(const DamageRegion& other) {
    if (other.whole_)
        MarkWhole();
    for (std::size_t i = 0; i < other.count_ && !whole_; ++i)
        Note(other.pixels_[i]);
}

std::span<const std::uint32_t> DamageRegion::Pixels() const {
    return std::span<const std::uint32_t>(pixels_).first(whole_ ? 0 : count_);
}

std::span<const TRect> DamageRegion::Rects() const {
    MakeRects();
    return std::span<const TRect>(rects_).first(rectCount_);
}

std::uint32_t AreaOf(std::span<const TRect> rects) {
    std::uint32_t area = 0;
    for (const TRect& rect : rects)
        area += PixelsIn(rect);
    return area;
}

std::uint32_t DamageRegion::Area() const { return AreaOf(Rects()); }

// By rows first, counted, then within each row, where a frame's few pixels come mostly in order
// already; each pixel once.
void DamageRegion::SortPixels() const {
    if (sorted_)
        return;
    sorted_ = true;
    const auto width = std::uint32_t(width_);
    std::fill(rowEnds_.begin(), rowEnds_.end(), 0);
    for (std::size_t i = 0; i < count_; ++i)
        ++rowEnds_[pixels_[i] / width + 1];
    for (std::size_t y = 1; y < rowEnds_.size(); ++y)
        rowEnds_[y] += rowEnds_[y - 1];
    for (std::size_t i = 0; i < count_; ++i)
        sorting_[rowEnds_[pixels_[i] / width]++] = pixels_[i];
    std::swap(pixels_, sorting_);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        std::uint32_t pixel = pixels_[i];
        std::size_t at = i;
        for (; at > 0 && pixels_[at - 1] > pixel; --at)
            pixels_[at] = pixels_[at - 1];
        pixels_[at] = pixel;
    }
    for (std::size_t i = 0; i < count_; ++i)
        if (kept == 0 || pixels_[i] != pixels_[kept - 1])
            pixels_[kept++] = pixels_[i];
    count_ = kept;
}

// Rectangles at most twice the pixels that changed in them; where that takes more than the
// budget, at most four times, eight times, and so on. Past a rough limit, the one rectangle
// around them all; past the room for rectangles, the whole window.
void DamageRegion::MakeRects() const {
    if (rectsMade_)
        return;
    rectsMade_ = true;
    bool roomy = !whole_;
    if (roomy)
        SortPixels();
    // The frames of a picture are alike: the search starts from half the ratio the last one took.
    for (std::uint32_t ratio = std::max(2u, ratio_ / 2); ratio <= kMostRatio && roomy; ratio *= 2) {
        roomy = CoverRuns(ratio);
        if (roomy && rectCount_ <= kMostRects)
            return;
    }
    if (!roomy) {
        rects_.front() = {0, 0, width_, height_};
    } else {
        TRect around = rects_.front();
        for (std::size_t r = 1; r < rectCount_; ++r)
            around = Union(around, rects_[r]);
        rects_.front() = around;
    }
    rectCount_ = 1;
}

// Row by row, each run of changed pixels joins a rectangle that reaches the row above, or the
// rectangle of the run before it on its row, when the rectangle stays at most ratio times its
// changed pixels; else it starts one of its own. False when the room for rectangles runs out.
bool DamageRegion::CoverRuns(std::uint32_t ratio) const {
    ratio_ = ratio;
    rectCount_ = 0;
    row_ = -1;
    above_.clear();
    here_.clear();
    const auto width = std::uint32_t(width_);
    int runRow = -1, runLeft = 0, runRight = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        int y = int(pixels_[i] / width), x = int(pixels_[i] % width);
        if (y == runRow && x == runRight) {
            ++runRight;
            continue;
        }
        if (runRow >= 0 && !AddRun(runRow, runLeft, runRight))
            return false;
        runRow = y;
        runLeft = x;
        runRight = x + 1;
    }
    return runRow < 0 || AddRun(runRow, runLeft, runRight);
}

void DamageRegion::StartRow(int y) const {
    std::swap(above_, here_);
    if (y != row_ + 1)
        above_.clear();
    here_.clear();
    row_ = y;
}

bool DamageRegion::Join(std::size_t r, const TRect& run) const {
    TRect& rect = rects_[r];
    const auto length = std::uint32_t(run.Width());
    TRect joined = Union(rect, run);
    bool touches = rect.Left <= run.Right && run.Left <= rect.Right;
    if (!touches || PixelsIn(joined) > ratio_ * (covered_[r] + length))
        return false;
    rect = joined;
    covered_[r] += length;
    return true;
}

// A run joins the rectangle it follows on its row, or one it touches on the row above, or else
// starts one where there is room; false where there is none.
bool DamageRegion::AddRun(int y, int left, int right) const {
    if (y != row_)
        StartRow(y);
    const TRect run{left, y, right, y + 1};
    if (!here_.empty() && Join(here_.back(), run))
        return true;
    for (std::size_t r : above_) {
        if (rects_[r].Bottom == y && Join(r, run)) {
            here_.push_back(r);
            return true;
        }
    }
    if (rectCount_ == covered_.size())
        return false;
    rects_[rectCount_] = run;
    covered_[rectCount_] = std::uint32_t(right - left);
    here_.push_back(rectCount_++);
    return true;
}

} // namespace forms::raster
