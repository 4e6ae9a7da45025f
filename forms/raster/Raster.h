// A software raster that lights exactly the pixels GDI lights for a one-pixel solid pen and a
// solid brush in plain copy mode. Everything is clipped to the surface.
#pragma once

#include "forms/Types.h"

#include <span>
#include <vector>

namespace forms::raster {

// Pixels of 0x00BBGGRR, row by row from the top.
class Surface {
  public:
    Surface() = default;
    Surface(int width, int height, TColor fill = clBlack);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    TColor Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
    void SetPixel(int x, int y, TColor color) {
        if (Contains(x, y))
            pixels_[Index(x, y)] = color;
    }
    std::span<const TColor> Pixels() const { return pixels_; }
    void Fill(TColor color);
    // Fills columns Left..Right-1 of rows Top..Bottom-1, clipped.
    void FillRect(TRect rect, TColor color);
    // Copies source with its top-left corner at (x, y), clipped.
    void Blit(const Surface& source, int x, int y);
    // Copies the rectangle of source to the same place here, clipped to both.
    void CopyRect(const Surface& source, TRect rect);
    friend bool operator==(const Surface&, const Surface&) = default;

  private:
    std::size_t Index(int x, int y) const {
        return std::size_t(y) * std::size_t(width_) + std::size_t(x);
    }
    int width_ = 0;
    int height_ = 0;
    std::vector<TColor> pixels_;
};

// LineTo from `from` to `to`: the start pixel lit, the end pixel not.
void DrawLine(Surface& surface, TPoint from, TPoint to, TColor pen);
// The same pixels as DrawLine through each pair of consecutive points.
void DrawPolyline(Surface& surface, std::span<const TPoint> points, TColor pen);
// GDI Rectangle: outline in the pen, inside in the brush, right and bottom edges excluded.
void DrawRectangle(Surface& surface, TRect corners, TColor pen, TColor brush);
// GDI Ellipse inscribed in the rectangle, right and bottom edges excluded.
void DrawEllipse(Surface& surface, TRect corners, TColor pen, TColor brush);

} // namespace forms::raster
