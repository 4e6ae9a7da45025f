#include "forms/x11/Image.h"

#include "forms/x11/Connection.h"
#include "forms/x11/PresentLog.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

} // namespace

Image::Image(Display* display, Drawable drawable, Visual* visual, int depth,
             std::optional<int> shmEventBase)
    : display_(display), drawable_(drawable), visual_(visual), depth_(depth), format_(*visual),
      gc_(XCreateGC(display, drawable, 0, nullptr)) {
    sharedWanted_ = shmEventBase.has_value();
    fastFormat_ =
        visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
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
    stale_ = true;
    sends_.reserve(std::size_t(width));
    if (sharedWanted_ && CreateShared(width, height))
        return;
    // Shared memory failed once (the server is on another machine): it will not work later.
    sharedWanted_ = false;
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
        // The server reads the segment through its own mapping, and detaches it only after the
        // puts queued before.
        XShmDetach(display_, &segment_);
        shmdt(segment_.shmaddr);
        image_->data = nullptr;
    }
    XDestroyImage(image_); // frees a plain image's pixels too
    image_ = nullptr;
    shared_ = false;
}

// Writes the rectangle of surface into the image where it differs from what the image holds,
// which is what the drawable was last sent; returns the smallest rectangle around the pixels
// written (empty when none) and adds their number to changed. A stale image counts every pixel.
TRect Image::Convert(const raster::Surface& surface, TRect rect, std::uint32_t& changed) {
    TRect box{rect.Right, rect.Bottom, rect.Left, rect.Top};
    auto note = [&box](int first, int last, int y) {
        box = {std::min(box.Left, first), std::min(box.Top, y), std::max(box.Right, last + 1),
               y + 1};
    };
    if (image_->bits_per_pixel == 32 && image_->byte_order == kNativeByteOrder) {
        const TColor* pixels = surface.Pixels().data();
        auto width = std::size_t(surface.Width());
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            const TColor* from = pixels + std::size_t(y) * width;
            char* to = image_->data + std::size_t(y) * std::size_t(image_->bytes_per_line);
            int first = rect.Right, last = -1;
            // Without branches: which pixels differ follows no pattern a predictor could learn.
            for (int x = rect.Left; x < rect.Right; ++x) {
                TColor c = from[x];
                auto pixel = fastFormat_
                                 ? std::uint32_t((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF))
                                 : std::uint32_t(format_.PixelOf(c));
                std::uint32_t shown;
                std::memcpy(&shown, to + 4 * x, 4);
                bool differs = pixel != shown || stale_;
                std::memcpy(to + 4 * x, &pixel, 4);
                first = differs && x < first ? x : first;
                last = differs ? x : last;
                changed += differs ? 1u : 0u;
            }
            if (last >= 0)
                note(first, last, y);
        }
        return box;
    }
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        int first = 0, last = -1;
        for (int x = rect.Left; x < rect.Right; ++x) {
            unsigned long pixel = format_.PixelOf(surface.Pixel(x, y));
            if (pixel == XGetPixel(image_, x, y) && !stale_)
                continue;
            XPutPixel(image_, x, y, pixel);
            if (last < 0)
                first = x;
            last = x;
            ++changed;
        }
        if (last >= 0)
            note(first, last, y);
    }
    return box;
}

namespace {
long Area(const TRect& r) { return long(r.Width()) * r.Height(); }
TRect Around(const TRect& a, const TRect& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}
} // namespace

// A box joins one of the last few queued when the rectangle around both holds no pixel more than
// the two: the same rows in neighbouring bands, which the change tracking hands out apart when
// only some of their pixels changed.
void Image::Queue(const TRect& box) {
    std::size_t n = sends_.size();
    for (std::size_t i = n; i > 0 && i + 3 > n; --i) {
        TRect& queued = sends_[i - 1];
        TRect around = Around(queued, box);
        if (Area(around) <= Area(queued) + Area(box)) {
            queued = around;
            return;
        }
    }
    sends_.push_back(box);
}

void Image::Send(const TRect& r) {
    auto w = unsigned(r.Width()), h = unsigned(r.Height());
    if (shared_)
        XShmPutImage(display_, drawable_, gc_, image_, r.Left, r.Top, r.Left, r.Top, w, h, False);
    else
        XPutImage(display_, drawable_, gc_, image_, r.Left, r.Top, r.Left, r.Top, w, h);
}

void Image::Put(const raster::Surface& surface, std::span<const TRect> rects) {
    if (rects.empty() || image_ == nullptr || gone_)
        return;
    PresentRecord record;
    if (PresentLogOpen())
        record.microseconds = NowNs() / 1000;
    sends_.clear();
    for (const TRect& rect : rects) {
        TRect box = Convert(surface, rect, record.changed);
        record.examined += std::uint32_t(rect.Width() * rect.Height());
        if (box.Left < box.Right)
            Queue(box);
    }
    stale_ = false;
    for (const TRect& box : sends_) {
        Send(box);
        record.sent += std::uint32_t(box.Width() * box.Height());
    }
    record.requests = std::uint32_t(sends_.size());
    NotePresent(record);
}

} // namespace forms::x11
