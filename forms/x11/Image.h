// Sending a software window's pixels to an X drawable: the changed rectangles only, through
// shared memory where the server can read this process's memory, else through the connection.
#pragma once

#include "forms/Types.h"
#include "forms/raster/Raster.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <optional>
#include <span>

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
    // flushes the connection. surface has the image's size.
    void Put(const raster::Surface& surface, std::span<const TRect> rects);
    // The server has read the shared memory of the last Put.
    void OnEvent(const XEvent& event);
    // The drawable has been destroyed: nothing more goes to it, and no answer will come.
    void DrawableGone() {
        gone_ = true;
        awaitingCompletion_ = false;
    }
    bool UsesSharedMemory() const { return shared_; }
    const PixelFormat& Format() const { return format_; }

  private:
    void Create(int width, int height);
    bool CreateShared(int width, int height);
    void CreatePlain(int width, int height);
    void Destroy();
    void AwaitCompletion();
    void Convert(const raster::Surface& surface, TRect rect);

    Display* display_;
    Drawable drawable_;
    Visual* visual_;
    int depth_;
    std::optional<int> completionEvent_;
    PixelFormat format_;
    GC gc_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
    bool awaitingCompletion_ = false;
    bool gone_ = false;
};

} // namespace forms::x11
