// A window's client area kept in memory: the backends without a drawing system of their own (the
// simulated one, X11) draw into it with the raster and present what changed.
#pragma once

#include "forms/Types.h"
#include "forms/raster/Damage.h"
#include "forms/raster/PixelLog.h"
#include "forms/raster/Raster.h"

#include <optional>
#include <span>

namespace forms::raster {

// What changed is kept in one of two ways. By default, as rectangles (Damage). With pixels
// recorded, as the exact pixels (PixelLog), which is what a backend sending single pixels needs:
// it then needs no rectangles but when the record gives up, and those are the whole window.
class SoftwareWindow {
  public:
    const Surface& Client() const { return client_; }
    int Width() const { return client_.Width(); }
    int Height() const { return client_.Height(); }

    // A new client area of that size in the colour given, all of it changed. Allocates.
    void Resize(int width, int height, TColor fill);
    // Keeps the exact pixels that change instead of rectangles. Allocates.
    void RecordPixels();
    // How many changed pixels a take can hand out at most (none without recording).
    std::size_t RecordRoom() const { return recording_ ? log_.Capacity() : 0; }

    // Each draws with GDI's rules and marks what it may have lit as changed.
    void DrawLine(TPoint from, TPoint to, TColor pen);
    void DrawPolyline(std::span<const TPoint> points, TColor pen);
    void DrawRectangle(TRect corners, TColor pen, TColor brush);
    void DrawEllipse(TRect corners, TColor pen, TColor brush);
    void FillRect(TRect rect, TColor color);
    // Direct access for drawing the raster does not do (text); the caller marks what it changes.
    Surface& MutableClient() { return client_; }
    void MarkChanged(TRect rect);
    void MarkAllChanged();

    bool HasChanges() const { return recording_ ? changed_ : !damage_.Empty(); }

    struct Changes {
        // With pixels recorded: exactly the pixels that differ from the last take, with their
        // colours now, when every change since then could be recorded one by one (not after a
        // resize, a marked change or a fill too large for the record).
        std::optional<std::span<const PixelChange>> pixels;
        // Disjoint and covering every pixel changed; empty when pixels holds them.
        std::span<const TRect> rects;
    };
    // What changed since the last call; afterwards nothing counts as changed. The spans stay
    // valid until the next call.
    Changes TakeChanges();

  private:
    void AttachRecord();
    void MarkRect(TRect rect);
    void MarkLine(TPoint from, TPoint to);

    Surface client_;
    Damage damage_;
    bool recording_ = false;
    bool changed_ = false; // with pixels recorded
    PixelLog log_;
    TRect whole_{};
};

} // namespace forms::raster
