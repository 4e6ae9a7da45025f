// Pens, brushes, fonts and the canvas a form draws on.
#pragma once

#include "forms/Types.h"

#include <span>
#include <string>

namespace forms {

class TForm;

// One-pixel solid pen; only its colour is ever changed.
struct TPen {
    TColor Color = clBlack;
};

// Solid brush.
struct TBrush {
    TColor Color = clWhite;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = -11;
    TColor Color = clWindowText;
    int Charset = 1;    // DEFAULT_CHARSET
    unsigned Style = 0; // bold, italic, underline, strike-out: bits 0 to 3
};

// Draws straight onto a form's window with GDI's rules: lines exclude their end pixel, rectangles
// and ellipses exclude their right and bottom edges and accept their corners in either order.
class TCanvas {
  public:
    explicit TCanvas(TForm& owner) : owner_(owner) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;

    void MoveToEx(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);
    // The same pixels as MoveToEx to the first point and LineTo through the rest, in one call.
    void Polyline(std::span<const TPoint> points);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    TPoint PenPos() const { return penPos_; }

  private:
    TForm& owner_;
    TPoint penPos_;
};

} // namespace forms
