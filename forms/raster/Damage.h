// The parts of a surface changed since they were last presented, for a backend that sends only
// those to the screen.
#pragma once

#include "forms/Types.h"

#include <span>
#include <vector>

namespace forms::raster {

// Changes are kept per band of columns: each band holds up to two spans of rows changed in it,
// and Take hands them out as one rectangle per span, neighbouring bands with the same span
// joined. A line across the screen thus costs the rows it crosses in each band rather than a box
// over the whole width; a line erased and drawn again a few columns on costs its old rows and
// its new ones, not the rows between them. The rectangles never overlap, so no pixel is sent
// twice.
class Damage {
  public:
    static constexpr int kDefaultBandWidth = 4;

    // Starts afresh for a surface of that size with nothing changed. Allocates; nothing else does.
    void Reset(int width, int height, int bandWidth = kDefaultBandWidth);

    // Marks columns Left..Right-1 of rows Top..Bottom-1, clipped to the surface.
    void AddRect(TRect rect);
    // Marks every pixel GDI's LineTo from `from` to `to` may light: in each band, the rows it
    // lights there when it is longer than tall, else the rows the ideal line crosses there,
    // widened by one row for rounding.
    void AddLine(TPoint from, TPoint to);
    void AddAll() { AddRect({0, 0, width_, height_}); }
    bool Empty() const;

    // The changed rectangles, disjoint, left to right; afterwards nothing is marked. The span
    // stays valid until the next call of Take or Reset.
    std::span<const TRect> Take();

    // Rows top..bottom-1 of one band; top >= bottom: none.
    struct Span {
        int top = 0;
        int bottom = 0;
    };

  private:
    struct Band {
        Span spans[2]; // disjoint, the upper one first
    };
    void MarkBands(int left, int right, int top, int bottom);
    void AddFlatLine(TPoint from, TPoint to);
    static void Mark(Band& band, Span rows);
    int width_ = 0;
    int height_ = 0;
    int bandWidth_ = kDefaultBandWidth;
    std::vector<Band> bands_;
    std::vector<TRect> rects_;
};

} // namespace forms::raster
