// Sending a software window's pixels to an X drawable: the changed rectangles only, through
// shared memory where the server can read this process's memory, else through the connection.
#pragma once

#include "forms/Types.h"
#include "forms/host/Backend.h"
#include "forms/raster/PixelFormat.h"
#include "forms/raster/SoftwareWindow.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace forms::x11 {

// How a TrueColor visual lays out a colour in a pixel value.
raster::PixelFormat FormatOf(const Visual& visual);

// How a window's pixels reach the server. A frame that changes a few scattered pixels sends
// exactly those, as points in their colours: one request per colour, and the server writes
// nothing else. Anything broader (a repaint, a resize, a line of text) goes as the whole image,
// through shared memory where the server can read this process's memory. Shared memory is written
// without waiting for the server to have read the last put: asking for its answer would wake the
// program once more every frame. A pixel the server reads late shows a later value, which the later
// put that wrote it brings anyway, and a point request queued in between is carried out in its
// turn.
class Image {
  public:
    // shmEventBase: MIT-SHM's first event number, or nothing to send every pixel through the
    // connection.
    Image(Display* display, Drawable drawable, Visual* visual, int depth,
          std::optional<int> shmEventBase);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A new image of that size, with room for as many points as a window of that size records.
    // Allocates.
    void Resize(int width, int height);
    // The image stands at origin in the drawable, and the drawable shows black in those
    // rectangles, in its own coordinates. Allocates.
    void Place(TPoint origin, std::span<const TRect> black);
    // Queues the requests that bring these changes of surface to the drawable; the caller
    // flushes the connection. surface has the image's size. A whole put paints the black too.
    host::PresentStats Put(const raster::Surface& surface, raster::UnreadChanges& changes);
    // The drawable has been destroyed: nothing more goes to it, and no answer will come.
    void DrawableGone() { gone_ = true; }

  private:
    void Create(int width, int height);
    bool CreateShared(int width, int height);
    void CreatePlain(int width, int height);
    void Destroy();
    bool PutPoints(raster::UnreadChanges& changes, host::PresentStats& stats);
    void PutWhole(const raster::Surface& surface, host::PresentStats& stats);
    void Convert(const raster::Surface& surface, TRect rect);
    void Send(const TRect& rect);
    void PaintBlack();

    Display* display_;
    Drawable drawable_;
    Visual* visual_;
    int depth_;
    bool sharedWanted_ = false;
    raster::PixelFormat format_;
    GC gc_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
    bool gone_ = false;
    std::unique_ptr<XPoint[]> points_; // grouped by colour, and a stretch for colours past them
    std::size_t pointRoom_ = 0;
    TPoint origin_;
    std::vector<XRectangle> black_;
};

} // namespace forms::x11
