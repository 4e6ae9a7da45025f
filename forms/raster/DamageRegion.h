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
    // whole. Valid until the region changes.
    std::span<const TRect> Rects();
    // The pixels the rectangles cover.
    std::uint32_t Area();

  private:
    void Note(std::uint32_t index);
    void SortPixels();
    void MakeRects();
    void CoverRuns(std::uint32_t ratio);
    void StartRow(int y);
    void AddRun(int y, int left, int right);
    bool Join(std::size_t rect, const TRect& run);

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
    // For the rectangles: the pixels by row, and where each row's end.
    std::vector<std::uint32_t> sorting_;
    std::vector<std::uint32_t> rowEnds_;
    std::size_t count_ = 0;
    bool whole_ = true;
    bool sorted_ = false;
    bool rectsMade_ = false;
    std::vector<TRect> rects_;
    std::vector<std::uint32_t> covered_; // the changed pixels inside each rectangle
    std::size_t rectCount_ = 0;
    // The rectangles that reach the row above and those that reach this row, which alone can grow.
    std::vector<std::size_t> above_, here_;
    int row_ = -1;
    std::uint32_t ratio_ = 2;
};

// The pixels the rectangles cover, each counted once for every rectangle it is in.
std::uint32_t AreaOf(std::span<const TRect> rects);

} // namespace forms::raster
