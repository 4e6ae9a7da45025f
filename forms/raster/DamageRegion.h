// What changed in a window, kept for a backend that tells its compositor which parts of a buffer
// are new and keeps more than one buffer: the changed pixels themselves, to bring a buffer up to
// date, and rectangles around them to damage. Every rectangle covers at most twice as many pixels
// as changed inside it, so the damage is at most twice what changed: a shallow line becomes rows
// of runs, a steep one columns, a dense patch one rectangle. A compositor pays for each rectangle
// too, though, and a long diagonal needs one for every two pixels: past kMostRects the rectangles
// may grow to four times their pixels, then eight, and so on.
#pragma once

#include "forms/Types.h"
#include "forms/raster/SoftwareWindow.h"

#include <cstdint>
#include <span>
#include <vector>

namespace forms::raster {

class DamageRegion {
  public:
    static constexpr std::size_t kMostRects = 64;
    static constexpr std::uint32_t kMostRatio = 1024;

    // Room for a window of that size: up to that many changed pixels, and that many rectangles,
    // before the region counts the whole window. Allocates; nothing else does. The region starts
    // whole.
    void Reserve(int width, int height, std::size_t pixels, std::size_t rects);
    void Clear();
    void MarkWhole() {
        whole_ = true;
        rectsMade_ = false;
    }
    // The changes join what the region holds.
    void Add(const Changes& changes);
    void Add(const DamageRegion& other);

    bool Whole() const { return whole_; }
    bool Empty() const { return !whole_ && count_ == 0; }
    // The changed pixels by index (y * width + x), in no particular order, some perhaps more than
    // once; none when whole.
    std::span<const std::uint32_t> Pixels() const;
    // At most kMostRects rectangles that together cover every changed pixel; the whole window when
    // whole, or when the room for rectangles runs out. A query: the region stays what it is
    // (its pixels may come in another order then, each once). Valid until the region changes.
    std::span<const TRect> Rects() const;
    // The pixels the rectangles cover.
    std::uint32_t Area() const;

  private:
    void Note(std::uint32_t index);
    void SortPixels() const;
    void MakeRects() const;
    bool CoverRuns(std::uint32_t ratio) const;
    void StartRow(int y) const;
    bool AddRun(int y, int left, int right) const;
    bool Join(std::size_t rect, const TRect& run) const;

    int width_ = 0, height_ = 0;
    // The changed pixels; sorted, and each once, whenever the rectangles are made.
    mutable std::vector<std::uint32_t> pixels_;
    mutable std::size_t count_ = 0;
    bool whole_ = true;
    // What the rectangles are made with, kept between frames so that making them allocates
    // nothing: the pixels by row, and where each row ends.
    mutable std::vector<std::uint32_t> sorting_;
    mutable std::vector<std::uint32_t> rowEnds_;
    mutable bool sorted_ = false;
    mutable bool rectsMade_ = false;
    mutable std::vector<TRect> rects_;
    mutable std::vector<std::uint32_t> covered_; // the changed pixels inside each rectangle
    mutable std::size_t rectCount_ = 0;
    // The rectangles that reach the row above and those that reach this row, which alone can grow.
    mutable std::vector<std::size_t> above_, here_;
    mutable int row_ = -1;
    mutable std::uint32_t ratio_ = 2;
};

// The pixels the rectangles cover, each counted once for every rectangle it is in.
std::uint32_t AreaOf(std::span<const TRect> rects);

} // namespace forms::raster
