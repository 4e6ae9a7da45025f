// One frame of the animation: wipe the previous picture by drawing it again in black, move the
// landscape on, and draw the new picture.
#include "saver/MainUnit.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <span>

using namespace forms;

void TMain::TimerMalujTimer(TObject*) {
    DrawLandscape(clBlack);
    EraseBicycle();
    AdvanceLandscape();
    DrawLandscape(clWhite);
    DrawBicycle(clSilver);
}

// A window may grow after the start (a change of screen resolution); the landscape grows with
// it, so that a step never reaches past its end.
void TMain::AdvanceLandscape() {
    int width = Main->Width();
    if (width < 1)
        return; // the new segment continues from the column left of the edge
    tavik::GrowLandscape(Heights, width);
    std::int32_t r = std::int32_t(Random.Draw(41));
    Slope = tavik::StepLandscape(Heights, Slope, width, Main->Height(), r);
}

namespace {

#ifdef TAVIK_LITERAL_LANDSCAPE
// Benchmark builds only (bench/CMakeLists.txt compiles a separate copy of this library with the
// definition; Tavik.scr never has it): the lines as the frame's algorithm literally says them, a
// MoveToEx and one LineTo to every point, for the measurement to weigh the polylines against.
void DrawChain(TCanvas& canvas, std::span<const TPoint> points) {
    canvas.MoveToEx(points[0].x, points[0].y);
    for (TPoint point : points.subspan(1))
        canvas.LineTo(point.x, point.y);
}
#else
// One call for the whole chain: with the one-pixel pen a polyline lights the same pixels as a
// LineTo to each point in turn.
void DrawChain(TCanvas& canvas, std::span<const TPoint> points) { canvas.Polyline(points); }
#endif

} // namespace

#ifdef TAVIK_LITERAL_LANDSCAPE
void TMain::DrawLandscape(TColor color) {
    TCanvas& canvas = *Canvas();
    canvas.Pen.Color = color;
    int width = Main->Width();
    tavik::GrowLandscape(Heights, width);
    int last = std::max(width, 1);
    canvas.MoveToEx(0, Heights[0]);
    for (int x = 1; x <= last; ++x)
        canvas.LineTo(x, Heights[std::size_t(x)]);
}
#else
// The line runs one column past the right edge, and at least one segment is drawn. It goes to
// the window in one polyline through its corners: the same pixels as a LineTo to every column,
// for a fraction of the window system's work.
void TMain::DrawLandscape(TColor color) {
    TCanvas& canvas = *Canvas();
    canvas.Pen.Color = color;
    int width = Main->Width();
    tavik::GrowLandscape(Heights, width);
    auto needed = std::size_t(std::max(width, 1)) + 1;
    if (LineCorners.size() < needed)
        LineCorners.resize(needed);
    std::size_t count = tavik::LandscapeCorners(Heights, width, LineCorners);
    canvas.Polyline(std::span(LineCorners).first(count));
}
#endif

namespace {

// The bicycle stands at the centre column m, each point lifted from the landscape under its own
// column. It reaches from m - 30 to m + 20, so a window narrower than 40 pixels shows no
// bicycle: there would be no landscape left of its rear wheel.
struct Bicycle {
    TRect rearWheel;
    TRect frontWheel;
    TPoint frame[6]; // rear hub, lower joint, saddle, top of the handlebar, front joint, front hub
    TRect handlebar; // the circle around the handlebar's top
};

// The bicycle on a window of that width, if it fits.
std::optional<Bicycle> BicycleOn(const tavik::Heights& heights, int width) {
    int m = width / 2;
    if (m < 20)
        return std::nullopt;
    auto h = [&heights, m](int dx) { return heights[std::size_t(m + dx)]; };
    return Bicycle{
        {m - 30, h(-20) - 1, m - 10, h(-20) - 20},
        {m, h(10) - 1, m + 20, h(10) - 20},
        {{m - 20, h(-20) - 10},
         {m - 7, h(-7) - 20},
         {m - 18, h(-18) - 28},
         {m + 10, h(10) - 32},
         {m + 1, h(1) - 20},
         {m + 10, h(10) - 10}},
        {m + 5, h(8) - 27, m + 15, h(10) - 37},
    };
}

} // namespace

void TMain::DrawBicycle(TColor color) {
    const std::optional<Bicycle> bicycle = BicycleOn(Heights, Main->Width());
    if (!bicycle)
        return;
    TCanvas& canvas = *Canvas();
    canvas.Pen.Color = color;
    auto ellipse = [&canvas](const TRect& r) { canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom); };
    ellipse(bicycle->rearWheel);
    ellipse(bicycle->frontWheel);
    DrawChain(canvas, bicycle->frame);
    ellipse(bicycle->handlebar);
}

#ifdef TAVIK_LITERAL_LANDSCAPE
void TMain::EraseBicycle() { DrawBicycle(clBlack); }
#else
namespace {

// Every pixel drawing the bicycle can light: an ellipse stays inside its rectangle without the
// right and bottom edges, a line inside the box of its ends.
TRect BoundsOf(const Bicycle& bicycle) {
    TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    auto cover = [&box](int left, int top, int right, int bottom) {
        box = {std::min({box.Left, left, right}), std::min({box.Top, top, bottom}),
               std::max({box.Right, left, right}), std::max({box.Bottom, top, bottom})};
    };
    for (const TRect& r : {bicycle.rearWheel, bicycle.frontWheel, bicycle.handlebar})
        cover(r.Left, r.Top, r.Right, r.Bottom);
    for (TPoint p : bicycle.frame)
        cover(p.x, p.y, p.x + 1, p.y + 1);
    return box;
}

} // namespace

// Drawing the bicycle again in black would blacken exactly what its draw pass lit; filling its
// bounds does the same for one call instead of four. Nothing but the last draw pass ever lights
// a pixel of the running saver (the start fills the window black, a repaint fills it with the
// form's black), and the landscape's erase has just blackened the line: inside the bicycle's
// bounds only the bicycle can still be lit.
void TMain::EraseBicycle() {
    const std::optional<Bicycle> bicycle = BicycleOn(Heights, Main->Width());
    if (!bicycle)
        return;
    const TRect box = BoundsOf(*bicycle);
    TCanvas& canvas = *Canvas();
    canvas.Pen.Color = clBlack; // the brush is black throughout
    canvas.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
}
#endif
