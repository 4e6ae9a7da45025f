// A window's client area kept in memory: the backends without a drawing system of their own (the
// simulated one, X11) draw into it with the raster and present what changed.
#pragma once

#include "forms/Types.h"
#include "forms/raster/Damage.h"
#include "forms/raster/Raster.h"

#include <span>

namespace forms::raster {

class SoftwareWindow {
  public:
    const Surface& Client() const { return client_; }
    int Width() const { return client_.Width(); }
    int Height() const { return client_.Height(); }

    // A new client area of that size in the colour given, all of it changed. Allocates.
    void Resize(int width, int height, TColor fill);
    // Band width of the change tracking; see Damage.
    void SetBandWidth(int columns);

    // Each draws with GDI's rules and marks what it may have lit as changed.
    void DrawLine(TPoint from, TPoint to, TColor pen);
    void DrawPolyline(std::span<const TPoint> points, TColor pen);
    void DrawRectangle(TRect corners, TColor pen, TColor brush);
    void DrawEllipse(TRect corners, TColor pen, TColor brush);
    void FillRect(TRect rect, TColor color);
    // Direct access for drawing the raster does not do (text); the caller marks what it changes.
    Surface& MutableClient() { return client_; }
    void MarkChanged(TRect rect) { damage_.AddRect(rect); }
    void MarkAllChanged() { damage_.AddAll(); }

    bool HasChanges() const { return !damage_.Empty(); }
    // The rectangles changed since the last call, disjoint; afterwards nothing counts as changed.
    std::span<const TRect> TakeChanges() { return damage_.Take(); }

  private:
    Surface client_;
    Damage damage_;
    int bandWidth_ = Damage::kDefaultBandWidth;
};

} // namespace forms::raster
