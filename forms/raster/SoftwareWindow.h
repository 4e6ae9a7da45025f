// A window's client area kept in memory: the backends without a drawing system of their own draw
// into it with the raster and bring the screen exactly the pixels that changed.
#pragma once

#include "forms/Types.h"
#include "forms/raster/ChangedPixels.h"
#include "forms/raster/Raster.h"

#include <span>

namespace forms::raster {

// What changed since the last take: exactly the pixels that differ, with their colours now; or,
// when the changes could not be kept one by one (a new size, a change marked by hand, a fill
// larger than the record), the whole window.
struct Changes {
    std::span<const PixelChange> pixels; // empty when whole
    bool whole = false;
    // How many pixels changed, in a window of that size.
    std::uint32_t Count(int width, int height) const {
        return whole ? std::uint32_t(width * height) : std::uint32_t(pixels.size());
    }
};

class SoftwareWindow {
  public:
    SoftwareWindow();
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;

    const Surface& Client() const { return client_; }
    int Width() const { return client_.Width(); }
    int Height() const { return client_.Height(); }

    // A new client area of that size in the colour given, all of it changed. Allocates.
    void Resize(int width, int height, TColor fill);
    // How many changed pixels a take can hand out at most, for a window of that size.
    static std::size_t RecordRoomFor(int width, int height);

    // Each draws with GDI's rules and records the pixels it changes.
    void DrawLine(TPoint from, TPoint to, TColor pen);
    void DrawPolyline(std::span<const TPoint> points, TColor pen);
    void DrawRectangle(TRect corners, TColor pen, TColor brush);
    void DrawEllipse(TRect corners, TColor pen, TColor brush);
    void FillRect(TRect rect, TColor color);
    // Direct access for drawing the raster does not do (text); the caller marks what it changes.
    Surface& MutableClient() { return client_; }
    void MarkChanged(TRect rect);
    void MarkAllChanged();

    bool HasChanges() const { return changed_; }
    // What changed since the last call; afterwards nothing counts as changed. The pixels stay
    // valid until the next call.
    Changes TakeChanges();

  private:
    Surface client_;
    ChangedPixels record_;
    bool changed_ = false;
};

} // namespace forms::raster
