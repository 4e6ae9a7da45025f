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

// A frame of points in more colours than this goes as rectangles: the saver draws in three.
constexpr std::size_t kMostPointColors = 8;

// Point coordinates are 16-bit.
constexpr int kLargestPointCoordinate = 32767;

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

void Image::Resize(int width, int height, std::size_t pointRoom) {
    Destroy();
    Create(std::max(width, 1), std::max(height, 1));
    points_.assign(pointRoom, XPoint{});
}

void Image::Create(int width, int height) {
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

// Writes the rectangle of surface into the image.
void Image::Convert(const raster::Surface& surface, TRect rect) {
    if (image_->bits_per_pixel == 32 && image_->byte_order == kNativeByteOrder) {
        const TColor* pixels = surface.Pixels().data();
        auto width = std::size_t(surface.Width());
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            const TColor* from = pixels + std::size_t(y) * width;
            char* to = image_->data + std::size_t(y) * std::size_t(image_->bytes_per_line);
            for (int x = rect.Left; x < rect.Right; ++x) {
                TColor c = from[x];
                auto pixel = fastFormat_
                                 ? std::uint32_t((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF))
                                 : std::uint32_t(format_.PixelOf(c));
                std::memcpy(to + 4 * x, &pixel, 4);
            }
        }
        return;
    }
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            XPutPixel(image_, x, y, format_.PixelOf(surface.Pixel(x, y)));
}

void Image::Send(const TRect& r) {
    auto w = unsigned(r.Width()), h = unsigned(r.Height());
    if (shared_)
        XShmPutImage(display_, drawable_, gc_, image_, r.Left, r.Top, r.Left, r.Top, w, h, False);
    else
        XPutImage(display_, drawable_, gc_, image_, r.Left, r.Top, r.Left, r.Top, w, h);
}

void Image::PutRects(const raster::Surface& surface, std::span<const TRect> rects,
                     PresentRecord& record) {
    for (const TRect& rect : rects) {
        Convert(surface, rect);
        Send(rect);
        auto area = std::uint32_t(rect.Width() * rect.Height());
        record.changed += area;
        record.sent += area;
    }
    record.requests = std::uint32_t(rects.size());
}

// The points are grouped by colour in one pass that counts them and one that places them, so
// that each colour is one request; false, with nothing queued, when there are too many colours
// or too many points for the room.
bool Image::PutPoints(std::span<const raster::PixelChange> changes, PresentRecord& record) {
    if (changes.size() > points_.size() || image_->width > kLargestPointCoordinate ||
        image_->height > kLargestPointCoordinate)
        return false;
    std::array<TColor, kMostPointColors> colors{};
    std::array<std::size_t, kMostPointColors + 1> starts{};
    std::size_t colorCount = 0;
    auto slotOf = [&](TColor color) {
        std::size_t slot = 0;
        while (slot < colorCount && colors[slot] != color)
            ++slot;
        return slot;
    };
    for (const raster::PixelChange& change : changes) {
        std::size_t slot = slotOf(change.color);
        if (slot == colorCount) {
            if (colorCount == kMostPointColors)
                return false;
            colors[colorCount++] = change.color;
        }
        ++starts[slot + 1];
    }
    for (std::size_t slot = 1; slot <= colorCount; ++slot)
        starts[slot] += starts[slot - 1];
    std::array<std::size_t, kMostPointColors> next{};
    std::copy_n(starts.begin(), kMostPointColors, next.begin());
    const auto width = std::uint32_t(image_->width);
    for (const raster::PixelChange& change : changes) {
        std::size_t at = next[slotOf(change.color)]++;
        points_[at] = {short(change.index % width), short(change.index / width)};
    }
    for (std::size_t slot = 0; slot < colorCount; ++slot) {
        XSetForeground(display_, gc_, format_.PixelOf(colors[slot]));
        XDrawPoints(display_, drawable_, gc_, points_.data() + starts[slot],
                    int(starts[slot + 1] - starts[slot]), CoordModeOrigin);
    }
    record.requests = std::uint32_t(colorCount);
    record.changed = record.sent = std::uint32_t(changes.size());
    return true;
}

void Image::Put(const raster::Surface& surface, const raster::SoftwareWindow::Changes& changes) {
    if (image_ == nullptr || gone_)
        return;
    PresentRecord record;
    if (PresentLogOpen())
        record.microseconds = NowNs() / 1000;
    for (const TRect& rect : changes.rects)
        record.examined += std::uint32_t(rect.Width() * rect.Height());
    if (!changes.pixels || !PutPoints(*changes.pixels, record))
        PutRects(surface, changes.rects, record);
    NotePresent(record);
}

} // namespace forms::x11
