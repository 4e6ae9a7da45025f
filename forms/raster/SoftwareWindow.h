// A window's client area kept in memory: the backends without a drawing system of their own draw
// into it with the raster and bring the screen exactly the pixels that changed.
#pragma once

#include "forms/Types.h"
#include "forms/raster/ChangedPixels.h"
#include "forms/raster/Raster.h"
#include "forms/raster/RecentPolylines.h"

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

// The changes since the last take, as a present is handed them: read from the record once, by
// whichever comes first, as a list (List) or one by one as the record is read (Each), with no
// list in between, for a backend that turns each change into its request at once. Unread, they
// are dropped when this goes; the next take begins afresh either way.
class UnreadChanges {
  public:
    UnreadChanges(const UnreadChanges&) = delete;
    UnreadChanges& operator=(const UnreadChanges&) = delete;
    ~UnreadChanges() {
        if (read_ == Read::No)
            record_.Drop(surface_);
    }

    // The whole window counts as changed: there is nothing to read one by one.
    bool Whole() const { return whole_; }
    // At least as many as the pixels that changed, for room made before the read.
    std::size_t MostPixels() const { return read_ == Read::No ? record_.Noted() : list_.size(); }
    // The changes as a list, valid until the next take. Not after Each.
    Changes List();
    // How many pixels changed, in a window of that size. Not after Each.
    std::uint32_t Count(int width, int height) { return List().Count(width, height); }
    // Calls visit(index, colour now) for each pixel that changed, in the order of the list; at
    // most once.
    template <class Visit> void Each(Visit&& visit) {
        if (read_ == Read::No) {
            read_ = Read::OneByOne;
            record_.TakeEach(surface_, visit);
            return;
        }
        for (const PixelChange& change : list_)
            visit(change.index, change.color);
    }

  private:
    friend class SoftwareWindow;
    UnreadChanges(ChangedPixels& record, Surface& surface);
    enum class Read { No, AsList, OneByOne };
    ChangedPixels& record_;
    Surface& surface_;
    bool whole_;
    Read read_ = Read::No;
    std::span<const PixelChange> list_;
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
    // The same, read as the caller reads them; nothing may be drawn into the window while they
    // last.
    UnreadChanges ChangesToPresent();

  private:
    Surface client_;
    ChangedPixels record_;
    RecentPolylines polylines_;
    bool changed_ = false;
};

} // namespace forms::raster
