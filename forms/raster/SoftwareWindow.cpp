#include "forms/raster/SoftwareWindow.h"

#include <algorithm>

namespace forms::raster {

namespace {
// A frame of a line across the window changes a few pixels per column and row; room for many
// times that keeps a busy frame exact, while a repaint is sent whole anyway.
std::size_t RecordRoomFor(int width, int height) {
    return std::max<std::size_t>(4096, 16 * (std::size_t(width) + std::size_t(height)));
}
} // namespace

void SoftwareWindow::Resize(int width, int height, TColor fill) {
    client_ = Surface(width, height, fill);
    damage_.Reset(client_.Width(), client_.Height());
    if (recording_)
        AttachRecord();
    MarkAllChanged();
}

void SoftwareWindow::RecordPixels() {
    recording_ = true;
    AttachRecord();
    MarkAllChanged();
}

// A record with room for the client area as it is now.
void SoftwareWindow::AttachRecord() {
    log_.Reserve(RecordRoomFor(client_.Width(), client_.Height()));
    client_.AttachLog(&log_);
}

void SoftwareWindow::MarkRect(TRect rect) {
    if (recording_)
        changed_ = true;
    else
        damage_.AddRect(rect);
}

void SoftwareWindow::MarkLine(TPoint from, TPoint to) {
    if (recording_)
        changed_ = true;
    else
        damage_.AddLine(from, to);
}

void SoftwareWindow::MarkChanged(TRect rect) {
    MarkRect(rect);
    log_.GiveUp();
}

void SoftwareWindow::MarkAllChanged() { MarkChanged({0, 0, Width(), Height()}); }

SoftwareWindow::Changes SoftwareWindow::TakeChanges() {
    if (!recording_)
        return {std::nullopt, damage_.Take()};
    changed_ = false;
    Changes changes{log_.Take(client_), {}};
    if (!changes.pixels) {
        whole_ = {0, 0, Width(), Height()};
        changes.rects = std::span(&whole_, 1);
    }
    return changes;
}

void SoftwareWindow::DrawLine(TPoint from, TPoint to, TColor pen) {
    raster::DrawLine(client_, from, to, pen);
    MarkLine(from, to);
}

void SoftwareWindow::DrawPolyline(std::span<const TPoint> points, TColor pen) {
    raster::DrawPolyline(client_, points, pen);
    for (std::size_t i = 1; i < points.size(); ++i)
        MarkLine(points[i - 1], points[i]);
}

void SoftwareWindow::DrawRectangle(TRect corners, TColor pen, TColor brush) {
    raster::DrawRectangle(client_, corners, pen, brush);
    MarkRect(corners);
}

void SoftwareWindow::DrawEllipse(TRect corners, TColor pen, TColor brush) {
    raster::DrawEllipse(client_, corners, pen, brush);
    MarkRect(corners);
}

void SoftwareWindow::FillRect(TRect rect, TColor color) {
    client_.FillRect(rect, color);
    MarkRect(rect);
}

} // namespace forms::raster
