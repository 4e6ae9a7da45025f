// Draws a large table of shapes with real GDI into a DIB section and with the simulated raster
// into a surface of the same size, and compares them pixel by pixel. GDI is the judge: every
// mismatch is a bug in the raster. Run it under Wine.

// Before <windows.h>: the form library declares names that windows.h defines as macros.
#include "forms/raster/Raster.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "tests/wine/TopDownDib.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using forms::TColor;
using forms::TPoint;
using forms::TRect;
using forms::raster::Surface;

constexpr TColor kBackground = 0x00302010;
constexpr TColor kPen = 0x000000FF;
constexpr TColor kBrush = 0x0000FF00;

enum class Shape { Line, Polyline, Rectangle, Ellipse };

struct Case {
    Shape shape = Shape::Line;
    int width = 0;
    int height = 0;
    std::vector<TPoint> points; // the end points, the vertices or the two corners
};

const char* ShapeName(Shape shape) {
    switch (shape) {
    case Shape::Line:
        return "Line";
    case Shape::Polyline:
        return "Polyline";
    case Shape::Rectangle:
        return "Rectangle";
    case Shape::Ellipse:
        return "Ellipse";
    }
    return "?";
}

std::string Describe(const Case& c) {
    std::string text = ShapeName(c.shape);
    text += "(";
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        text +=
            (i ? ", " : "") + std::to_string(c.points[i].x) + "," + std::to_string(c.points[i].y);
    }
    return text + ") on " + std::to_string(c.width) + "x" + std::to_string(c.height);
}

TRect Corners(const Case& c) {
    return {c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y};
}

// ---------------------------------------------------------------------------------------------
// The cases

// A line whose ends are 2^30 or more apart comes out somewhere else under Wine (twice its length
// no longer fits an int); the raster stays exact there, with nothing to compare to.
bool DifferencesFit(const std::vector<TPoint>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::int64_t dx = std::int64_t(points[i].x) - points[i - 1].x;
        const std::int64_t dy = std::int64_t(points[i].y) - points[i - 1].y;
        if (std::max(std::abs(dx), std::abs(dy)) > 1073741823)
            return false;
    }
    return true;
}

// GDI leaves the rows of a tall narrow ellipse that its outline never reaches to whatever its
// scratch memory held, so their brush is unpredictable. Up to a width of 10 these are the tallest
// heights whose outline closes; wider ellipses close at least up to half the square of the width.
bool OutlineCloses(std::int64_t width, std::int64_t height) {
    constexpr std::int64_t kTallestClosed[] = {0, 0, 0, 7, 6, 31, 19, 71, 39, 127, 64};
    if (width < 3)
        return true;
    if (width <= 10)
        return height <= kTallestClosed[width];
    return 2 * height <= width * width;
}

// Beyond this the square of a size no longer fits an int, and Wine's ellipses grow stray pixels
// (and, far beyond, crash).
constexpr int kLargestEllipse = 46341;

bool Dependable(const Case& c) {
    if (c.shape != Shape::Ellipse)
        return DifferencesFit(c.points);
    const TRect r = Corners(c);
    const std::int64_t width = std::abs(std::int64_t(r.Right) - r.Left);
    const std::int64_t height = std::abs(std::int64_t(r.Bottom) - r.Top);
    return width <= kLargestEllipse && height <= kLargestEllipse && OutlineCloses(width, height);
}

void AddDependable(std::vector<Case>& cases, Case c) {
    if (Dependable(c))
        cases.push_back(std::move(c));
}

void AddLine(std::vector<Case>& cases, int width, int height, TPoint from, TPoint to) {
    AddDependable(cases, {Shape::Line, width, height, {from, to}});
}

void AddBox(std::vector<Case>& cases, Shape shape, int width, int height, TRect r) {
    AddDependable(cases, {shape, width, height, {{r.Left, r.Top}, {r.Right, r.Bottom}}});
}

// Every direction from the middle of a small surface: all eight octants, both axes, the exact
// diagonals and the empty line.
void AddLineFan(std::vector<Case>& cases) {
    for (int y = 1; y <= 19; ++y)
        for (int x = 1; x <= 19; ++x)
            AddLine(cases, 21, 21, {10, 10}, {x, y});
    AddLine(cases, 12, 4, {0, 0}, {4, 2});
    AddLine(cases, 12, 4, {10, 2}, {6, 0});
}

// Lines between points on, near and very far from a small surface.
void AddClippedLines(std::vector<Case>& cases) {
    const int xs[] = {-1000000, -5003, -37, -1, 0, 7, 19, 20, 23, 301, 123457, 40000000};
    const int ys[] = {-2000001, -4001, -29, -1, 0, 6, 14, 15, 17, 211, 99991, 30000000};
    const TPoint targets[] = {{5, 5}, {-3, 16}, {25, -2}, {-70001, 98765}, {19, 14}};
    for (int x : xs)
        for (int y : ys)
            for (TPoint target : targets)
                AddLine(cases, 20, 15, {x, y}, target);
}

void AddPolylines(std::vector<Case>& cases) {
    const std::vector<std::vector<TPoint>> chains = {
        {},
        {{3, 3}},
        {{3, 3}, {3, 3}},
        {{1, 1}, {10, 4}},
        {{1, 1}, {10, 4}, {2, 9}, {1, 1}},
        {{0, 0}, {15, 0}, {15, 11}, {0, 11}, {0, 0}},
        {{2, 10}, {7, 1}, {12, 10}, {4, 4}, {14, 4}, {2, 10}},
        {{-5, -5}, {20, 3}, {-3, 12}, {30, 30}},
        {{8, 6}, {8, 6}, {12, 2}, {12, 2}, {3, 9}},
    };
    for (const auto& chain : chains)
        AddDependable(cases, {Shape::Polyline, 16, 12, chain});
}

void AddRectangles(std::vector<Case>& cases) {
    const int sizes[] = {-3, -2, -1, 0, 1, 2, 3, 4, 7};
    for (int w : sizes)
        for (int h : sizes)
            AddBox(cases, Shape::Rectangle, 14, 12, {4, 3, 4 + w, 3 + h});
    AddBox(cases, Shape::Rectangle, 10, 8, {-3, -2, 5, 4});
    AddBox(cases, Shape::Rectangle, 10, 8, {6, 5, 14, 12});
    AddBox(cases, Shape::Rectangle, 10, 8, {-100000, -5, 100000, 3});
    AddBox(cases, Shape::Rectangle, 10, 8, {12, 2, 20, 6});
    AddBox(cases, Shape::Rectangle, 10, 8, {0, 0, 10, 8});
}

// Every size up to a limit, then a sparser sweep up to about 60; very tall narrow ellipses are
// left out because GDI's own output there is not reliable.
void AddEllipseSizes(std::vector<Case>& cases) {
    for (int h = 1; h <= 40; ++h)
        for (int w = 1; w <= 40; ++w)
            AddBox(cases, Shape::Ellipse, w + 2, h + 2, {1, 1, 1 + w, 1 + h});
    for (int h = 41; h <= 61; h += 4)
        for (int w = 3; w <= 61; w += 3)
            AddBox(cases, Shape::Ellipse, w + 2, h + 2, {1, 1, 1 + w, 1 + h});
    for (int w = 41; w <= 61; w += 2)
        for (int h = 3; h <= 40; h += 5)
            AddBox(cases, Shape::Ellipse, w + 2, h + 2, {1, 1, 1 + w, 1 + h});
}

void AddEllipseCorners(std::vector<Case>& cases) {
    const int sizes[] = {-9, -4, -3, -2, -1, 0, 1, 2, 3, 6};
    for (int w : sizes)
        for (int h : sizes)
            AddBox(cases, Shape::Ellipse, 12, 12, {10, 10, 10 - w, 10 - h});
    AddBox(cases, Shape::Ellipse, 20, 16, {-7, -5, 9, 8});
    AddBox(cases, Shape::Ellipse, 20, 16, {12, 9, 33, 27});
    AddBox(cases, Shape::Ellipse, 20, 16, {-30, 4, 50, 12});
    AddBox(cases, Shape::Ellipse, 20, 16, {3, -25, 17, 40});
    AddBox(cases, Shape::Ellipse, 20, 16, {25, 3, 40, 12});
    AddBox(cases, Shape::Ellipse, 40, 30, {-60, -50, 70, 55});
    AddBox(cases, Shape::Ellipse, 64, 48, {-200, -100, 230, 140});
}

// Big ellipses seen through a small surface: the edges, the corners and the middle.
void AddLargeEllipses(std::vector<Case>& cases) {
    const int sizes[] = {64, 65, 99, 100, 255, 256, 511, 1000, 1001, 3001, 20000, 46341};
    for (int w : sizes) {
        for (int h : sizes) {
            AddBox(cases, Shape::Ellipse, 48, 40, {-3, -2, w - 3, h - 2});
            AddBox(cases, Shape::Ellipse, 48, 40, {40 - w, 30 - h, 40, 30});
            AddBox(cases, Shape::Ellipse, 48, 40, {24 - w / 2, 20 - h / 2, 24 + w / 2, 20 + h});
            AddBox(cases, Shape::Ellipse, 48, 40, {30 - w, 10, 30, 10 + h});
        }
    }
}

// End points at and near the limits of the coordinate range.
void AddExtremeLines(std::vector<Case>& cases) {
    const int limits[] = {-2147483647 - 1, -2147483647, -1073741824, -134217728,
                          134217727,       1073741823,  2147483647};
    for (int x : limits) {
        for (int y : limits) {
            AddLine(cases, 24, 18, {x, y}, {10, 9});
            AddLine(cases, 24, 18, {10, 9}, {x, y});
            AddLine(cases, 24, 18, {x, 5}, {-x, 12});
            AddLine(cases, 24, 18, {-7, y}, {30, -y});
        }
    }
}

class Random {
  public:
    int Between(int low, int high) { return low + int(engine_() % std::uint32_t(high - low + 1)); }
    TPoint Near(int width, int height, int margin) {
        return {Between(-margin, width + margin), Between(-margin, height + margin)};
    }

  private:
    std::mt19937 engine_{20240611u};
};

Case RandomCase(Random& random) {
    constexpr int kMargins[] = {12, 12, 12, 12, 40, 200, 5000, 1000000};
    Case c;
    c.shape = Shape(random.Between(0, 3));
    const int largest = random.Between(0, 4) == 0 ? 160 : 40;
    c.width = random.Between(1, largest);
    c.height = random.Between(1, largest);
    const int margin = kMargins[random.Between(0, 7)];
    const int count = c.shape == Shape::Polyline ? random.Between(0, 7) : 2;
    for (int i = 0; i < count; ++i)
        c.points.push_back(random.Near(c.width, c.height, margin));
    return c;
}

void AddRandomCases(std::vector<Case>& cases, int count) {
    Random random;
    const std::size_t wanted = cases.size() + std::size_t(count);
    while (cases.size() < wanted)
        AddDependable(cases, RandomCase(random));
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    AddLineFan(cases);
    AddClippedLines(cases);
    AddPolylines(cases);
    AddRectangles(cases);
    AddEllipseSizes(cases);
    AddEllipseCorners(cases);
    AddLargeEllipses(cases);
    AddExtremeLines(cases);
    AddRandomCases(cases, 6000);
    return cases;
}

// ---------------------------------------------------------------------------------------------
// Drawing with GDI

// DIB memory holds 0x00RRGGBB; surfaces hold 0x00BBGGRR.
std::uint32_t SwapRedBlue(std::uint32_t color) {
    return (color & 0x0000FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

void DrawWithGdi(HDC dc, const Case& c) {
    std::vector<POINT> points;
    for (TPoint p : c.points)
        points.push_back({p.x, p.y});
    switch (c.shape) {
    case Shape::Line:
        MoveToEx(dc, points[0].x, points[0].y, nullptr);
        LineTo(dc, points[1].x, points[1].y);
        break;
    case Shape::Polyline:
        Polyline(dc, points.data(), int(points.size()));
        break;
    case Shape::Rectangle:
        Rectangle(dc, points[0].x, points[0].y, points[1].x, points[1].y);
        break;
    case Shape::Ellipse:
        Ellipse(dc, points[0].x, points[0].y, points[1].x, points[1].y);
        break;
    }
}

// A 32-bit top-down DIB section in a memory DC, with the pen and brush of every case selected.
class GdiCanvas {
  public:
    GdiCanvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = TopDownDib(width, height);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<std::uint32_t*>(bits);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        oldPen_ = SelectObject(dc_, pen_);
        oldBrush_ = SelectObject(dc_, brush_);
        SetROP2(dc_, R2_COPYPEN);
    }
    ~GdiCanvas() {
        SelectObject(dc_, oldBrush_);
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBitmap_);
        DeleteObject(brush_);
        DeleteObject(pen_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    bool Usable() const { return pixels_ != nullptr; }
    HDC Dc() const { return dc_; }
    void Fill(TColor color) { std::fill(pixels_, pixels_ + PixelCount(), SwapRedBlue(color)); }
    Surface Read() const {
        GdiFlush();
        Surface surface(width_, height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                surface.SetPixel(x, y, SwapRedBlue(pixels_[Index(x, y)]));
        return surface;
    }

  private:
    std::size_t PixelCount() const { return std::size_t(width_) * std::size_t(height_); }
    std::size_t Index(int x, int y) const {
        return std::size_t(y) * std::size_t(width_) + std::size_t(x);
    }

    int width_;
    int height_;
    HDC dc_ = CreateCompatibleDC(nullptr);
    HPEN pen_ = CreatePen(PS_SOLID, 1, kPen);
    HBRUSH brush_ = CreateSolidBrush(kBrush);
    HBITMAP bitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldPen_ = nullptr;
    HGDIOBJ oldBrush_ = nullptr;
};

std::optional<Surface> RenderWithGdi(const Case& c) {
    GdiCanvas canvas(c.width, c.height);
    if (!canvas.Usable())
        return std::nullopt;
    canvas.Fill(kBackground);
    DrawWithGdi(canvas.Dc(), c);
    return canvas.Read();
}

// ---------------------------------------------------------------------------------------------
// Drawing with the simulated raster

Surface RenderWithRaster(const Case& c) {
    Surface surface(c.width, c.height, kBackground);
    switch (c.shape) {
    case Shape::Line:
        forms::raster::DrawLine(surface, c.points[0], c.points[1], kPen);
        break;
    case Shape::Polyline:
        forms::raster::DrawPolyline(surface, c.points, kPen);
        break;
    case Shape::Rectangle:
        forms::raster::DrawRectangle(surface, Corners(c), kPen, kBrush);
        break;
    case Shape::Ellipse:
        forms::raster::DrawEllipse(surface, Corners(c), kPen, kBrush);
        break;
    }
    return surface;
}

// ---------------------------------------------------------------------------------------------
// Comparing and reporting

char Symbol(TColor color) {
    switch (color) {
    case kBackground:
        return '.';
    case kPen:
        return 'P';
    case kBrush:
        return 'b';
    default:
        return '?';
    }
}

// The pictures side by side, limited to a window around (cx, cy).
void PrintPictures(const Surface& gdi, const Surface& raster, int cx, int cy) {
    const int left = std::max(0, std::min(cx - 32, gdi.Width() - 64));
    const int top = std::max(0, std::min(cy - 20, gdi.Height() - 40));
    const int right = std::min(gdi.Width(), left + 64);
    const int bottom = std::min(gdi.Height(), top + 40);
    std::printf("    GDI | raster, columns %d..%d, rows %d..%d\n", left, right - 1, top,
                bottom - 1);
    for (int y = top; y < bottom; ++y) {
        std::string line = "    ";
        for (int x = left; x < right; ++x)
            line += Symbol(gdi.Pixel(x, y));
        line += " | ";
        for (int x = left; x < right; ++x)
            line += Symbol(raster.Pixel(x, y));
        std::printf("%s\n", line.c_str());
    }
}

struct Difference {
    int count = 0;
    int firstX = -1;
    int firstY = -1;
};

Difference FindDifference(const Surface& gdi, const Surface& raster) {
    Difference difference;
    for (int y = 0; y < gdi.Height(); ++y) {
        for (int x = 0; x < gdi.Width(); ++x) {
            if (gdi.Pixel(x, y) != raster.Pixel(x, y) && difference.count++ == 0) {
                difference.firstX = x;
                difference.firstY = y;
            }
        }
    }
    return difference;
}

void ReportMismatch(const Case& c, const Surface& gdi, const Surface& raster, Difference d) {
    std::printf("MISMATCH %s: %d pixels differ, first at (%d,%d): GDI %06X, raster %06X\n",
                Describe(c).c_str(), d.count, d.firstX, d.firstY, gdi.Pixel(d.firstX, d.firstY),
                raster.Pixel(d.firstX, d.firstY));
    PrintPictures(gdi, raster, d.firstX, d.firstY);
}

bool Check(const Case& c) {
    const std::optional<Surface> gdi = RenderWithGdi(c);
    if (!gdi) {
        std::printf("FAILED %s: GDI could not make the bitmap\n", Describe(c).c_str());
        return false;
    }
    const Surface raster = RenderWithRaster(c);
    const Difference difference = FindDifference(*gdi, raster);
    if (difference.count == 0)
        return true;
    ReportMismatch(c, *gdi, raster, difference);
    return false;
}

} // namespace

int main() {
    int passed = 0;
    int failed = 0;
    for (const Case& c : AllCases()) {
        if (Check(c))
            ++passed;
        else
            ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
