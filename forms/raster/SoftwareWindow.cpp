#include "forms/raster/SoftwareWindow.h"

#include <algorithm>
#include <cassert>

namespace forms::raster {

// A frame of a line across the window changes a few pixels per column and row; room for many
// times that keeps a busy frame exact, while a repaint is sent whole anyway.
std::size_t SoftwareWindow::RecordRoomFor(int width, int height) {
    return std::max<std::size_t>(4096, 16 * (std::size_t(width) + std::size_t(height)));
}

SoftwareWindow::SoftwareWindow() { client_.AttachLog(&record_); }

void SoftwareWindow::Resize(int width, int height, TColor fill) {
    client_ = Surface(width, height, fill);
    const std::size_t room = RecordRoomFor(client_.Width(), client_.Height());
    record_.Reserve(room);
    client_.AttachLog(&record_);
    polylines_.Reserve(client_.Width(), client_.Height(), room);
    MarkAllChanged();
}

// What the caller changed is not known pixel by pixel: each pixel of the rectangle counts as
// changed, unless the record already knows its colour before.
void SoftwareWindow::MarkChanged(TRect rect) {
    changed_ = true;
    rect = Intersection(rect, {0, 0, Width(), Height()});
    if (IsEmpty(rect))
        return;
    if (!record_.HasRoomFor(std::size_t(rect.Width()) * std::size_t(rect.Height()))) {
        record_.GiveUp();
        return;
    }
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            record_.NoteUnknown(client_, client_.Index(x, y));
}

void SoftwareWindow::MarkAllChanged() {
    changed_ = true;
    record_.GiveUp();
}

Changes SoftwareWindow::TakeChanges() {
    changed_ = false;
    std::optional<std::span<const PixelChange>> pixels = record_.Take(client_);
    if (!pixels)
        return {{}, true};
    return {*pixels, false};
}

UnreadChanges SoftwareWindow::ChangesToPresent() {
    changed_ = false;
    return UnreadChanges(record_, client_);
}

// A record that gave up has nothing to read: its take only clears the marks.
UnreadChanges::UnreadChanges(ChangedPixels& record, Surface& surface)
    : record_(record), surface_(surface), whole_(record.GaveUp()) {
    if (whole_) {
        record_.Drop(surface_);
        read_ = Read::AsList;
    }
}

Changes UnreadChanges::List() {
    assert(read_ != Read::OneByOne);
    if (read_ == Read::No) {
        read_ = Read::AsList;
        list_ = *record_.Take(surface_);
    }
    return {list_, whole_};
}

void SoftwareWindow::DrawLine(TPoint from, TPoint to, TColor pen) {
    raster::DrawLine(client_, from, to, pen);
    changed_ = true;
}

void SoftwareWindow::DrawPolyline(std::span<const TPoint> points, TColor pen) {
    raster::DrawPolyline(client_, points, pen, polylines_);
    changed_ = true;
}

void SoftwareWindow::DrawRectangle(TRect corners, TColor pen, TColor brush) {
    raster::DrawRectangle(client_, corners, pen, brush);
    changed_ = true;
}

void SoftwareWindow::DrawEllipse(TRect corners, TColor pen, TColor brush) {
    raster::DrawEllipse(client_, corners, pen, brush);
    changed_ = true;
}

void SoftwareWindow::FillRect(TRect rect, TColor color) {
    client_.FillRect(rect, color);
    changed_ = true;
}

} // namespace forms::raster
