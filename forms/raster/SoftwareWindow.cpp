#include "forms/raster/SoftwareWindow.h"

namespace forms::raster {

void SoftwareWindow::Resize(int width, int height, TColor fill) {
    client_ = Surface(width, height, fill);
    damage_.Reset(client_.Width(), client_.Height(), bandWidth_);
    damage_.AddAll();
}

void SoftwareWindow::SetBandWidth(int columns) {
    bandWidth_ = columns;
    damage_.Reset(client_.Width(), client_.Height(), bandWidth_);
    damage_.AddAll();
}

void SoftwareWindow::DrawLine(TPoint from, TPoint to, TColor pen) {
    raster::DrawLine(client_, from, to, pen);
    damage_.AddLine(from, to);
}

void SoftwareWindow::DrawPolyline(std::span<const TPoint> points, TColor pen) {
    raster::DrawPolyline(client_, points, pen);
    for (std::size_t i = 1; i < points.size(); ++i)
        damage_.AddLine(points[i - 1], points[i]);
}

void SoftwareWindow::DrawRectangle(TRect corners, TColor pen, TColor brush) {
    raster::DrawRectangle(client_, corners, pen, brush);
    damage_.AddRect(corners);
}

void SoftwareWindow::DrawEllipse(TRect corners, TColor pen, TColor brush) {
    raster::DrawEllipse(client_, corners, pen, brush);
    damage_.AddRect(corners);
}

void SoftwareWindow::FillRect(TRect rect, TColor color) {
    client_.FillRect(rect, color);
    damage_.AddRect(rect);
}

} // namespace forms::raster
