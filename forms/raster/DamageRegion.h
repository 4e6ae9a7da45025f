// What changed in a window, kept for a backend that tells its compositor which parts of a buffer
// are new and keeps more than one buffer: the changed pixels themselves, to bring a buffer up to
// date, and a few rectangles around them to damage. The rectangles are the window's kColumns equal
// columns, each as tall as the rows its changed pixels span. Few, because a compositor keeps only
// so many apart: wlroots (sway) repaints the bounding box of more than 20 rectangles, counted over
// this commit and the one before as pixman cuts them into bands, and a scrolling line damaged
// tightly takes hundreds. At the same places from frame to frame, because a column's rectangles of
// two frames then join into one.
#pragma once

#include "forms/Types.h"
#include "forms/raster/SoftwareWindow.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace forms::raster {

class DamageRegion {
  public:
    static constexpr int kColumns = 6;

    // Room for a window of that size and up to that many changed pixels, before the region
    // counts the whole window. Allocates; nothing else does. The region starts whole.
    void Reserve(int width, int height, std::size_t pixels);
    void Clear();
    void MarkWhole() {
        whole_ = true;
        rectsMade_ = false;
    }
    // The changes join what the region holds.
    void Add(const Changes& changes);

    bool Whole() const { return whole_; }
    bool Empty() const { return !whole_ && count_ == 0; }
    // The changed pixels by index (y * width + x), in no particular order, some perhaps more than
    // once; none when whole.
    std::span<const std::uint32_t> Pixels() const;
    // At most kColumns rectangles, left to right, that together cover every changed pixel; the
    // whole window when whole. Valid until the region changes.
    std::span<const TRect> Rects();
    // The pixels the rectangles cover.
    std::uint32_t Area();

  private:
    int ColumnLeft(int column) const;
    void MakeRects();

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::size_t count_ = 0;
    bool whole_ = true;
    bool rectsMade_ = false;
    std::array<TRect, kColumns> rects_;
    std::size_t rectCount_ = 0;
};

} // namespace forms::raster
