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

#include <cstdint>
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
// is noted there; a copy of the surface has no log.
class Surface {
  public:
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
    TColor Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, TColor color) {
        if (!Contains(x, y))
            return;
        TColor& pixel = pixels_[Index(x, y)];
        if (log_ != nullptr && pixel != color)
            log_->Note(Index(x, y), pixel);
        pixel = color;
    }
    // The pixel at Index(x, y) of a point the caller knows to lie inside: for drawing loops that
    // clip a whole primitive once instead of every pixel.
    void SetInside(std::size_t index, TColor color) {
        TColor& pixel = pixels_[index];
        if (pixel == color)
            return;
        if (log_ != nullptr)
            log_->Note(index, pixel);
        pixel = color;
    }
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
    friend class ChangedPixels; // marks pixels while it takes its notes
    void GiveUpLog();
    void FillRowNoted(std::size_t first, std::size_t end, TColor color);
    int width_ = 0;
    int height_ = 0;
    std::vector<TColor, PixelAllocator<TColor>> pixels_;
    ChangedPixels* log_ = nullptr;
};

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
