// Sending a software window's pixels to an X drawable: the changed rectangles only, through
// shared memory where the server can read this process's memory, else through the connection.
#pragma once

#include "forms/Types.h"
#include "forms/raster/Raster.h"
#include "forms/raster/SoftwareWindow.h"
#include "forms/x11/PresentLog.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace forms::x11 {

// How a TrueColor visual lays out a colour in a pixel value.
class PixelFormat {
  public:
    explicit PixelFormat(const Visual& visual);
    unsigned long PixelOf(TColor color) const {
        return red_[color & 0xFF] | green_[(color >> 8) & 0xFF] | blue_[(color >> 16) & 0xFF];
    }
    TColor ColorOf(unsigned long pixel) const;

  private:
    struct Channel {
        unsigned long mask;
        int shift;
        int bits;
    };
    static Channel ChannelOf(unsigned long mask);
    static int Component(unsigned long pixel, const Channel& channel);
    Channel channels_[3];
    std::array<unsigned long, 256> red_{}, green_{}, blue_{};
};

// How a window's pixels reach the server. A frame that changes a few scattered pixels sends
// exactly those, as points in their colours: one request per colour, and the server writes
// nothing else. Anything broader (a repaint, a resize, the start-up window's text) goes as the
// changed rectangles of an image as large as the window, through shared memory where the server
// can read this process's memory. Shared memory is written without waiting for the server to
// have read the last put: asking for its answer would wake the program once more every frame. A
// pixel the server reads late shows a later value, which the later put that wrote it brings
// anyway, and a point request queued in between is carried out in its turn.
class Image {
  public:
    // shmEventBase: MIT-SHM's first event number, or nothing to send every pixel through the
    // connection.
    Image(Display* display, Drawable drawable, Visual* visual, int depth,
          std::optional<int> shmEventBase);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A new image of that size, and room for that many points a put. Allocates.
    void Resize(int width, int height, std::size_t pointRoom);
    // Queues the requests that bring these changes of surface to the drawable; the caller
    // flushes the connection. surface has the image's size.
    void Put(const raster::Surface& surface, const raster::SoftwareWindow::Changes& changes);
    // The drawable has been destroyed: nothing more goes to it, and no answer will come.
    void DrawableGone() { gone_ = true; }

  private:
    void Create(int width, int height);
    bool CreateShared(int width, int height);
    void CreatePlain(int width, int height);
    void Destroy();
    bool PutPoints(std::span<const raster::PixelChange> changes, PresentRecord& record);
    void PutRects(const raster::Surface& surface, std::span<const TRect> rects,
                  PresentRecord& record);
    void Convert(const raster::Surface& surface, TRect rect);
    void Send(const TRect& rect);

    Display* display_;
    Drawable drawable_;
    Visual* visual_;
    int depth_;
    bool sharedWanted_ = false;
    PixelFormat format_;
    GC gc_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
    bool gone_ = false;
    bool fastFormat_ = false;
    std::vector<XPoint> points_; // grouped by colour
};

} // namespace forms::x11
