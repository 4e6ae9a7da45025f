// One frame of the animation: wipe the previous picture by drawing it again in black, move the
// landscape on, and draw the new picture.
#include "saver/MainUnit.h"

#include <algorithm>
#include <span>

using namespace forms;

void TMain::TimerMalujTimer(TObject*) {
    DrawLandscape(clBlack);
    DrawBicycle(clBlack);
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

// The bicycle stands at the centre column m, each point lifted from the landscape under its own
// column. It reaches from m - 30 to m + 20, so a window narrower than 40 pixels shows no
// bicycle: there would be no landscape left of its rear wheel.
void TMain::DrawBicycle(TColor color) {
    int m = Main->Width() / 2;
    if (m < 20)
        return;
    auto h = [this, m](int dx) { return Heights[std::size_t(m + dx)]; };
    TCanvas& canvas = *Canvas();
    canvas.Pen.Color = color;
    canvas.Ellipse(m - 30, h(-20) - 1, m - 10, h(-20) - 20); // rear wheel
    canvas.Ellipse(m, h(10) - 1, m + 20, h(10) - 20);        // front wheel
    const TPoint frame[] = {
        {m - 20, h(-20) - 10}, // rear hub
        {m - 7, h(-7) - 20},   // lower joint
        {m - 18, h(-18) - 28}, // saddle
        {m + 10, h(10) - 32},  // top of the handlebar
        {m + 1, h(1) - 20},    // front joint
        {m + 10, h(10) - 10},  // front hub
    };
    DrawChain(canvas, frame);
    canvas.Ellipse(m + 5, h(8) - 27, m + 15, h(10) - 37); // around the handlebar's top
}
