// A software raster that lights exactly the pixels GDI lights for a one-pixel solid pen and a
// solid brush in plain copy mode. Everything is clipped to the surface.
//
// It is proven against Wine's GDI, the one we can run: tests/wine/RasterOracle.cpp draws a large
// table of lines, polylines, rectangles and ellipses with both and requires every pixel to agree.
// Left out of that table, because Wine itself gets them wrong, are (see Dependable() there):
//   - lines whose ends lie 2^30 or more apart, which Wine draws elsewhere (twice their length no
//     longer fits an int); the raster stays exact there;
//   - very tall, narrow ellipses (width 10 and some 65 rows or more; the table of the tallest
//     that close is OutlineCloses()), whose outline Wine leaves before it reaches the top and
//     bottom rows, so that the rows in between hold whatever its scratch memory held;
//   - ellipses wider or taller than 46341, where the square of a size overflows an int in Wine.
// Real Windows draws ellipses by another method and can differ from Wine by a few pixels;
// nothing here can check Windows itself.
#pragma once

#include "forms/Types.h"
#include "forms/raster/ChangedPixels.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace forms::raster {

// Room for a surface's pixels. A large surface lies on pages of 2 MiB where the system gives
// them: a frame's line touches a few pixels in each of hundreds of rows, and on small pages each
// of those rows is a page the processor must look up again after every system call.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* pixels, std::size_t bytes);

template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { FreePixels(p, n * sizeof(T)); }
    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

// Pixels of 0x00BBGGRR, row by row from the top. With a log attached, every change of a pixel
// is noted there, once between takes: the free top byte of a pixel noted since the last take
// holds kNoted until the take, so that the frame records its changes as it writes them and the
// take needs no search for repeats. A copy of the surface has no log.
class Surface {
  public:
    static constexpr TColor kColorBits = 0x00FFFFFF;
    static constexpr TColor kNoted = 0x01000000;

    Surface() = default;
    Surface(int width, int height, TColor fill = clBlack);
    Surface(const Surface& other)
        : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}
    Surface& operator=(const Surface& other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        return *this;
    }
    Surface(Surface&& other) noexcept
        : width_(other.width_), height_(other.height_), pixels_(std::move(other.pixels_)) {}
    Surface& operator=(Surface&& other) noexcept {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::move(other.pixels_);
        return *this;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    TColor Pixel(int x, int y) const { return pixels_[Index(x, y)] & kColorBits; }
    void SetPixel(int x, int y, TColor color) {
        if (Contains(x, y))
            SetInside(Index(x, y), color);
    }
    // The pixel at Index(x, y) of a point the caller knows to lie inside: for drawing loops that
    // clip a whole primitive once instead of every pixel. A pixel is noted in the log the first
    // time it changes after a take, with the colour it had then, and marked as noted.
    void SetInside(std::size_t index, TColor color) {
        TColor& pixel = pixels_[index];
        if ((pixel & kColorBits) == color)
            return;
        if (log_ == nullptr) {
            pixel = color;
            return;
        }
        if ((pixel & kNoted) == 0)
            log_->Note(index, pixel);
        pixel = color | kNoted;
    }
    // Runs loop(pen, room) for a drawing loop that writes pen's colour with pen.Set(index) into
    // pixels it knows to lie inside, at most room of them: the same as SetInside for each, with
    // the log's room made once for them all.
    template <class Loop> void WriteInside(TColor color, Loop&& loop);
    std::size_t Index(int x, int y) const {
        return std::size_t(y) * std::size_t(width_) + std::size_t(x);
    }
    std::span<const TColor> Pixels() const { return pixels_; }
    void Fill(TColor color);
    // Fills columns Left..Right-1 of rows Top..Bottom-1, clipped.
    void FillRect(TRect rect, TColor color);
    // Copies source with its top-left corner at (x, y), clipped.
    void Blit(const Surface& source, int x, int y);
    // Copies the rectangle of source to the same place here, clipped to both.
    void CopyRect(const Surface& source, TRect rect);
    // Notes every change from now on in log (or nowhere, for nullptr), which outlives that use.
    void AttachLog(ChangedPixels* log) { log_ = log; }
    friend bool operator==(const Surface& a, const Surface& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
    }

  private:
    friend class ChangedPixels; // clears the marks as it takes its notes
    void GiveUpLog();
    void ClearMarks();
    int width_ = 0;
    int height_ = 0;
    std::vector<TColor, PixelAllocator<TColor>> pixels_;
    ChangedPixels* log_ = nullptr;
};

// The pens of Surface::WriteInside: without a log; noting into room the log has made; and
// through SetInside, where the log may run out of room.
class PlainPen {
  public:
    PlainPen(TColor* pixels, TColor color) : pixels_(pixels), color_(color) {}
    void Set(std::size_t index) { pixels_[index] = color_; }
    void SetRow(std::size_t first, std::size_t end) {
        std::fill(pixels_ + first, pixels_ + end, color_);
    }

  private:
    TColor* pixels_;
    TColor color_;
};

class NotingPen {
  public:
    NotingPen(TColor* pixels, const NoteRoom& room, TColor color)
        : pixels_(pixels), indices_(room.indices), colors_(room.colors), used_(room.used),
          color_(color), marked_(color | Surface::kNoted) {}
    // A pixel is its colour alone until it is noted, and its colour and the mark after: each
    // compares whole, with no mask.
    void Set(std::size_t index) {
        const TColor pixel = pixels_[index];
        if ((pixel & Surface::kNoted) == 0) {
            if (pixel == color_)
                return;
            indices_[used_] = std::uint32_t(index);
            colors_[used_] = pixel;
            ++used_;
        } else if (pixel == marked_) {
            return;
        }
        pixels_[index] = marked_;
    }
    // Pixels first..end-1 of a row, four at a time where they all hold one value: a fill mostly
    // covers pixels of its colour already (the bicycle's erase box, the wheels' black), and a
    // flat stretch of the line is one colour, unmarked where the erase finds it, marked where
    // the draw finds the erase's black.
    void SetRow(std::size_t first, std::size_t end) {
        constexpr std::uint64_t kPair = 0x100000001u;
        constexpr std::uint64_t kPairBits = std::uint64_t(Surface::kColorBits) * kPair;
        const std::uint64_t pair = std::uint64_t(color_) * kPair;
        const std::uint64_t markedPair = std::uint64_t(marked_) * kPair;
        std::size_t i = first;
        for (; i + 4 <= end; i += 4) {
            std::uint64_t low, high;
            std::memcpy(&low, pixels_ + i, sizeof low);
            std::memcpy(&high, pixels_ + i + 2, sizeof high);
            if ((((low ^ pair) | (high ^ pair)) & kPairBits) == 0)
                continue;
            if (std::endian::native == std::endian::little && low == high &&
                std::uint32_t(low) == std::uint32_t(low >> 32)) {
                if ((low & (std::uint64_t(Surface::kNoted) * kPair)) == 0) {
                    // Indices i, i + 1 and i + 2, i + 3 in the low and high halves.
                    const std::uint64_t indices = std::uint64_t(i) * kPair + (kPair - 1);
                    const std::uint64_t next = indices + 2 * kPair;
                    std::memcpy(indices_ + used_, &indices, sizeof indices);
                    std::memcpy(indices_ + used_ + 2, &next, sizeof next);
                    std::memcpy(colors_ + used_, &low, sizeof low);
                    std::memcpy(colors_ + used_ + 2, &high, sizeof high);
                    used_ += 4;
                }
                std::memcpy(pixels_ + i, &markedPair, sizeof markedPair);
                std::memcpy(pixels_ + i + 2, &markedPair, sizeof markedPair);
                continue;
            }
            for (std::size_t k = i; k < i + 4; ++k)
                Set(k);
        }
        for (; i < end; ++i)
            Set(i);
    }
    std::size_t Used() const { return used_; }

  private:
    TColor* pixels_;
    std::uint32_t* indices_;
    TColor* colors_;
    std::size_t used_;
    TColor color_;
    TColor marked_;
};

class CheckedPen {
  public:
    CheckedPen(Surface& surface, TColor color) : surface_(&surface), color_(color) {}
    void Set(std::size_t index) { surface_->SetInside(index, color_); }
    void SetRow(std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i)
            Set(i);
    }

  private:
    Surface* surface_; // not a reference: a loop copies its pen into a local and back
    TColor color_;
};

template <class Loop> void Surface::WriteInside(TColor color, Loop&& loop) {
    constexpr std::size_t kAny = ~std::size_t(0);
    const NoteRoom room = log_ != nullptr ? log_->Room() : NoteRoom{};
    if (log_ == nullptr) {
        PlainPen pen(pixels_.data(), color);
        loop(pen, kAny);
    } else if (room.used < room.capacity) {
        NotingPen pen(pixels_.data(), room, color);
        loop(pen, room.capacity - room.used);
        log_->NotedUpTo(pen.Used());
    } else {
        CheckedPen pen(*this, color);
        loop(pen, kAny);
    }
}

template <class Visit> void ChangedPixels::TakeEach(Surface& surface, Visit&& visit) {
    if (overflowed_) {
        surface.ClearMarks();
        Clear();
        return;
    }
    TColor* const pixels = surface.pixels_.data();
    auto take = [pixels, &visit](std::uint32_t at, TColor before) {
        const TColor now = pixels[at] & Surface::kColorBits;
        pixels[at] = now;
        if (now != before)
            visit(at, now);
    };
    const TColor* const befores = befores_.data();
    const std::uint32_t* const indices = indices_.data();
    // Four a turn, for a loop of a few instructions a note, counted by one index to a bound
    // known before.
    const std::size_t fours = count_ & ~std::size_t(3);
    std::size_t n = 0;
    for (; n != fours; n += 4) {
        take(indices[n], befores[n]);
        take(indices[n + 1], befores[n + 1]);
        take(indices[n + 2], befores[n + 2]);
        take(indices[n + 3], befores[n + 3]);
    }
    for (; n != count_; ++n)
        take(indices[n], befores[n]);
    Clear();
}

// LineTo from `from` to `to`: the start pixel lit, the end pixel not.
void DrawLine(Surface& surface, TPoint from, TPoint to, TColor pen);
// The minor coordinate DrawLine lights at the given step along the major axis (step 0 is the
// start), for any step of the line, on the surface or not.
std::int64_t LineMinorAt(TPoint from, TPoint to, std::int64_t step);
// The same pixels as DrawLine through each pair of consecutive points.
void DrawPolyline(Surface& surface, std::span<const TPoint> points, TColor pen);
// GDI Rectangle: outline in the pen, inside in the brush, right and bottom edges excluded.
void DrawRectangle(Surface& surface, TRect corners, TColor pen, TColor brush);
// GDI Ellipse inscribed in the rectangle, right and bottom edges excluded.
void DrawEllipse(Surface& surface, TRect corners, TColor pen, TColor brush);

} // namespace forms::raster
