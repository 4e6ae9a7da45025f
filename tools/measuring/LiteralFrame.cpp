/*
 * Draws an animation tick by painting the old landscape and bicycle in black, moving the landscape
 * on and painting both again in white and silver. Each pass works out its shapes from the form's
 * current Heights, so the wipe must come before the move. The form's timer runs this once its
 * handler is replaced.
 */
#include "tools/measuring/LiteralFrame.h"

#include "saver/Bicycle.h"

#include <algorithm>
#include <optional>
#include <span>

using namespace forms;

namespace tavik::measuring {

namespace {

// Needs at least one point; five points give four lines.
void DrawChain(TCanvas& canvas, std::span<const TPoint> points) {
    canvas.MoveToEx(points[0].x, points[0].y);
    for (TPoint point : points.subspan(1))
        canvas.LineTo(point.x, point.y);
}

// From column 0 to one column past the right edge, and at least one segment.
void DrawEveryColumn(TMain& form, TColor color) {
    TCanvas& canvas = *form.Canvas();
    canvas.Pen.Color = color;
    int width = form.Width();
    // Must come before the drawing, which reads Heights beyond the last visible column.
    GrowLandscape(form.Heights, width);
    int last = std::max(width, 1);
    canvas.MoveToEx(0, form.Heights[0]);
    for (int x = 1; x <= last; ++x)
        canvas.LineTo(x, form.Heights[std::size_t(x)]);
}

void DrawBicycle(TMain& form, TColor color) {
    const std::optional<Bicycle> bicycle = BicycleOn(form.Heights, form.Width());
    if (!bicycle)
        return;
    TCanvas& canvas = *form.Canvas();
    canvas.Pen.Color = color;
    auto ellipse = [&canvas](const TRect& r) { canvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom); };
    ellipse(bicycle->rearWheel);
    ellipse(bicycle->frontWheel);
    DrawChain(canvas, bicycle->frame);
    ellipse(bicycle->handlebar);
}

} // namespace

void DrawLiteralFrame(TMain& form) {
    DrawEveryColumn(form, clBlack);
    DrawBicycle(form, clBlack);
    form.AdvanceLandscape();
    DrawEveryColumn(form, clWhite);
    DrawBicycle(form, clSilver);
}

void UseLiteralFrame(TMain& form) {
    // The handler keeps a reference, so the form must outlive every tick.
    form.TimerMaluj->SetOnTimer([&form](TObject*) { DrawLiteralFrame(form); });
}

} // namespace tavik::measuring
