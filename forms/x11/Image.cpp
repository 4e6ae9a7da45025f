#include "forms/x11/Image.h"

#include "forms/x11/Connection.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace forms::x11 {

// ---------------------------------------------------------------------------------------------
// PixelFormat

PixelFormat::Channel PixelFormat::ChannelOf(unsigned long mask) {
    if (mask == 0)
        return {0, 0, 0};
    int shift = std::countr_zero(mask);
    return {mask, shift, std::popcount(mask >> shift)};
}

PixelFormat::PixelFormat(const Visual& visual)
    : channels_{ChannelOf(visual.red_mask), ChannelOf(visual.green_mask),
                ChannelOf(visual.blue_mask)} {
    std::array<unsigned long, 256>* tables[3] = {&red_, &green_, &blue_};
    for (int c = 0; c < 3; ++c) {
        const Channel& channel = channels_[c];
        unsigned long top = channel.bits > 0 ? (1ul << channel.bits) - 1 : 0;
        for (unsigned long value = 0; value < 256; ++value) {
            unsigned long scaled =
                channel.bits <= 8 ? value >> (8 - channel.bits) : value * top / 255;
            (*tables[c])[value] = (scaled << channel.shift) & channel.mask;
        }
    }
}

int PixelFormat::Component(unsigned long pixel, const Channel& channel) {
    if (channel.bits == 0)
        return 0;
    unsigned long value = (pixel & channel.mask) >> channel.shift;
    unsigned long top = (1ul << channel.bits) - 1;
    return int(value * 255 / top);
}

TColor PixelFormat::ColorOf(unsigned long pixel) const {
    return TColor(Component(pixel, channels_[0])) | TColor(Component(pixel, channels_[1])) << 8 |
           TColor(Component(pixel, channels_[2])) << 16;
}

// ---------------------------------------------------------------------------------------------
// Image

namespace {

// The server's answer to a put through shared memory into this drawable.
struct CompletionOf {
    int type;
    Drawable drawable;
};

Bool IsCompletion(Display*, XEvent* event, XPointer argument) {
    const auto* wanted = reinterpret_cast<const CompletionOf*>(argument);
    return event->type == wanted->type &&
           reinterpret_cast<const XShmCompletionEvent*>(event)->drawable == wanted->drawable;
}

constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// How long a put's answer may take before the drawable counts as gone with it.
constexpr std::int64_t kCompletionPatienceMs = 1000;

} // namespace

Image::Image(Display* display, Drawable drawable, Visual* visual, int depth,
             std::optional<int> shmEventBase)
    : display_(display), drawable_(drawable), visual_(visual), depth_(depth), format_(*visual),
      gc_(XCreateGC(display, drawable, 0, nullptr)) {
    if (shmEventBase)
        completionEvent_ = *shmEventBase + ShmCompletion;
}

Image::~Image() {
    Destroy();
    XFreeGC(display_, gc_);
}

void Image::Resize(int width, int height) {
    Destroy();
    Create(std::max(width, 1), std::max(height, 1));
}

void Image::Create(int width, int height) {
    if (completionEvent_ && CreateShared(width, height))
        return;
    // Shared memory failed once (the server is on another machine): it will not work later.
    completionEvent_.reset();
    CreatePlain(width, height);
}

bool Image::CreateShared(int width, int height) {
    image_ = XShmCreateImage(display_, visual_, unsigned(depth_), ZPixmap, nullptr, &segment_,
                             unsigned(width), unsigned(height));
    if (image_ == nullptr)
        return false;
    std::size_t bytes = std::size_t(image_->bytes_per_line) * std::size_t(image_->height);
    segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* memory = segment_.shmid >= 0 ? shmat(segment_.shmid, nullptr, 0) : nullptr;
    if (memory == nullptr || memory == reinterpret_cast<void*>(-1)) {
        if (segment_.shmid >= 0)
            shmctl(segment_.shmid, IPC_RMID, nullptr);
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    segment_.shmaddr = image_->data = static_cast<char*>(memory);
    segment_.readOnly = True;
    bool attached = false;
    {
        ErrorTrap trap;
        attached = XShmAttach(display_, &segment_) != 0 && !trap.Failed();
    }
    // The segment goes away once both sides have let go of it, however the program ends.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(segment_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    shared_ = true;
    return true;
}

void Image::CreatePlain(int width, int height) {
    int pad = 32;
    image_ = XCreateImage(display_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(width),
                          unsigned(height), pad, 0);
    if (image_ == nullptr)
        throw EOSError("cannot make an image of " + std::to_string(width) + "x" +
                       std::to_string(height) + " pixels");
    std::size_t bytes = std::size_t(image_->bytes_per_line) * std::size_t(image_->height);
    image_->data = static_cast<char*>(std::calloc(bytes, 1));
    if (image_->data == nullptr) {
        XDestroyImage(image_);
        image_ = nullptr;
        throw EOSError("out of memory for the window's image");
    }
    shared_ = false;
}

void Image::Destroy() {
    if (image_ == nullptr)
        return;
    if (shared_) {
        AwaitCompletion();
        XShmDetach(display_, &segment_);
        shmdt(segment_.shmaddr);
        image_->data = nullptr;
    }
    XDestroyImage(image_); // frees a plain image's pixels too
    image_ = nullptr;
    shared_ = false;
}

void Image::OnEvent(const XEvent& event) {
    if (completionEvent_ && event.type == *completionEvent_ &&
        reinterpret_cast<const XShmCompletionEvent&>(event).drawable == drawable_)
        awaitingCompletion_ = false;
}

// The server may still be reading the shared memory of the last put; writing it now would show
// half of the next frame in this one. Its answer has almost always arrived by the next frame.
void Image::AwaitCompletion() {
    if (!awaitingCompletion_)
        return;
    CompletionOf wanted{*completionEvent_, drawable_};
    std::int64_t deadline = NowNs() / 1'000'000 + kCompletionPatienceMs;
    XEvent event;
    while (!XCheckIfEvent(display_, &event, IsCompletion, reinterpret_cast<XPointer>(&wanted))) {
        std::int64_t left = deadline - NowNs() / 1'000'000;
        if (left <= 0)
            break;
        XFlush(display_);
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, int(left));
        XEventsQueued(display_, QueuedAfterReading);
    }
    awaitingCompletion_ = false;
}

void Image::Convert(const raster::Surface& surface, TRect rect) {
    const TColor* pixels = surface.Pixels().data();
    auto width = std::size_t(surface.Width());
    if (image_->bits_per_pixel == 32 && image_->byte_order == kNativeByteOrder) {
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            const TColor* from = pixels + std::size_t(y) * width + std::size_t(rect.Left);
            char* to = image_->data + std::size_t(y) * std::size_t(image_->bytes_per_line) +
                       std::size_t(rect.Left) * 4;
            for (int x = rect.Left; x < rect.Right; ++x, ++from, to += 4) {
                auto pixel = std::uint32_t(format_.PixelOf(*from));
                std::memcpy(to, &pixel, 4);
            }
        }
        return;
    }
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            XPutPixel(image_, x, y, format_.PixelOf(surface.Pixel(x, y)));
}

void Image::Put(const raster::Surface& surface, std::span<const TRect> rects) {
    if (rects.empty() || image_ == nullptr || gone_)
        return;
    if (shared_)
        AwaitCompletion();
    for (const TRect& rect : rects)
        Convert(surface, rect);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const TRect& r = rects[i];
        auto w = unsigned(r.Width()), h = unsigned(r.Height());
        if (shared_)
            XShmPutImage(display_, drawable_, gc_, image_, r.Left, r.Top, r.Left, r.Top, w, h,
                         i + 1 == rects.size() ? True : False);
        else
            XPutImage(display_, drawable_, gc_, image_, r.Left, r.Top, r.Left, r.Top, w, h);
    }
    awaitingCompletion_ = shared_;
}

} // namespace forms::x11
