// One frame of the animation: wipe the previous picture, move the landscape on, and draw the
// new picture.
#include "saver/Bicycle.h"
#include "saver/MainUnit.h"

#include <optional>
#include <span>

using namespace forms;

void TMain::TimerMalujTimer(TObject*) {
    DrawLandscape(clBlack);
    const std::optional<tavik::Bicycle> drawn = tavik::BicycleOn(Heights, Main->Width());
    AdvanceLandscape();
    EraseBicycle(drawn);
    DrawLandscape(clWhite);
    DrawBicycle(clSilver);
}

// A window may grow after the start (a change of screen resolution); the landscape grows with
// it, so that a step never reaches past its end.
void TMain::AdvanceLandscape() {
    int width = Main->Width();
    if (width < 1)
        return; // the new segment continues from the column left of the edge
    FitLandscape(width);
    std::int32_t r = std::int32_t(Random.Draw(41));
    Slope = tavik::StepLandscape(Heights, Slope, width, Main->Height(), r);
    if (LineCornersScrolled)
        LineCornerCount = 0; // two steps since: of no use
    LineCornersScrolled = true;
}

// A landscape that serves a width holds at least max(width, 1) + 1 columns, so corners for as
// many columns as the landscape holds are enough for any width it serves. Both grow together, and
// only when the window has grown: a frame on a window of unchanged size allocates nothing.
void TMain::FitLandscape(int width) {
    tavik::GrowLandscape(Heights, width);
    if (LineCorners.size() < Heights.size())
        LineCorners.resize(Heights.size());
}

// The line runs one column past the right edge, and at least one segment is drawn. It goes to
// the window in one polyline through its corners: the same pixels as a LineTo to every column,
// for a fraction of the window system's work. The erase finds the landscape as the last draw
// left it, and so the corners that draw found; the draw finds it one step on from them.
void TMain::DrawLandscape(TColor color) {
    TCanvas& canvas = *Canvas();
    canvas.Pen.Color = color;
    int width = Main->Width();
    FitLandscape(width);
    if (LineCornerCount == 0 || LineCornersWidth != width)
        LineCornerCount = tavik::LandscapeCorners(Heights, width, LineCorners);
    else if (LineCornersScrolled)
        LineCornerCount =
            tavik::ScrolledLandscapeCorners(Heights, width, LineCorners, LineCornerCount);
    LineCornersWidth = width;
    LineCornersScrolled = false;
    canvas.Polyline(std::span(LineCorners).first(LineCornerCount));
}

// The frame is one polyline: with the one-pixel pen it lights the same pixels as a LineTo to
// each of its points in turn.
void TMain::DrawBicycle(TColor color) {
    const std::optional<tavik::Bicycle> bicycle = tavik::BicycleOn(Heights, Main->Width());
    if (!bicycle)
        return;
    TCanvas& canvas = *Canvas();
    canvas.Pen.Color = color;
    auto ellipse = [&canvas](const TRect& r) { canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom); };
    ellipse(bicycle->rearWheel);
    ellipse(bicycle->frontWheel);
    canvas.Polyline(bicycle->frame);
    ellipse(bicycle->handlebar);
}

// Drawing the bicycle again in black would blacken exactly what its draw pass lit; filling its
// bounds does the same for one call instead of four. Nothing but the last draw pass ever lights
// a pixel of the running saver (the start fills the window black, a repaint fills it with the
// form's black), and the landscape's erase has just blackened the line: inside the bicycle's
// bounds only the bicycle can still be lit. A bicycle the step leaves where it stood, as on
// flat ground, is not erased at all: its draw lights the same pixels again, over the
// landscape's new line as ever.
void TMain::EraseBicycle(const std::optional<tavik::Bicycle>& drawn) {
    if (!drawn || tavik::SameBicycle(*drawn, tavik::BicycleOn(Heights, Main->Width())))
        return;
    const TRect box = tavik::BoundsOf(*drawn);
    TCanvas& canvas = *Canvas();
    canvas.Pen.Color = clBlack; // the brush is black throughout
    canvas.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
}
