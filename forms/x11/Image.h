// Sending a software window's pixels to an X drawable: the changed rectangles only, through
// shared memory where the server can read this process's memory, else through the connection.
#pragma once

#include "forms/Types.h"
#include "forms/raster/Raster.h"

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

// The image a window's pixels pass through on their way to the server, as large as the window.
// It always holds what the drawable was last sent, so a put can leave out what has not changed.
// Shared memory is written without waiting for the server to have read the last put: asking for
// its answer would wake the program once more every frame. A pixel the server reads late shows
// a later frame's value, which that frame's own put (it changed, so it is sent) brings anyway.
class Image {
  public:
    // shmEventBase: MIT-SHM's first event number, or nothing to send every pixel through the
    // connection.
    Image(Display* display, Drawable drawable, Visual* visual, int depth,
          std::optional<int> shmEventBase);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A new image of that size. Allocates.
    void Resize(int width, int height);
    // Queues the requests that bring these rectangles of surface to the drawable; the caller
    // flushes the connection. surface has the image's size. Only the pixels that differ from
    // what the drawable was last sent go, in the smallest rectangle around them within each of
    // rects.
    void Put(const raster::Surface& surface, std::span<const TRect> rects);
    // The drawable has lost what it was sent (an exposure): the next Put sends its rectangles
    // whole.
    void Invalidate() { stale_ = true; }
    // The drawable has been destroyed: nothing more goes to it, and no answer will come.
    void DrawableGone() { gone_ = true; }

  private:
    void Create(int width, int height);
    bool CreateShared(int width, int height);
    void CreatePlain(int width, int height);
    void Destroy();
    TRect Convert(const raster::Surface& surface, TRect rect, std::uint32_t& changed);
    void Send(const TRect& rect);
    void Queue(const TRect& box, std::uint32_t changed);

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
    bool stale_ = true; // the drawable's pixels are not known to match the image's
    struct Queued {
        TRect box;
        std::uint32_t changed; // pixels in it that differ from what the drawable shows
    };
    std::vector<Queued> sends_; // reserved for two boxes per column
};

} // namespace forms::x11
