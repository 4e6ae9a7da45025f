#include "forms/x11/Image.h"

#include "forms/x11/Connection.h"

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

raster::PixelFormat FormatOf(const Visual& visual) {
    return {visual.red_mask, visual.green_mask, visual.blue_mask};
}

// ---------------------------------------------------------------------------------------------
// Image

namespace {

// Convert may store 32-bit pixels as plain integers only when the image's byte order equals this
// one.
constexpr int kNativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// A frame of points in more colours than this goes as an image: a handful of colours is found
// fastest by looking through them.
constexpr std::size_t kMostPointColors = 8;

// Point coordinates are 16-bit.
constexpr int kLargestPointCoordinate = 32767;

} // namespace

Image::Image(Display* display, Drawable drawable, Visual* visual, int depth,
             std::optional<int> shmEventBase)
    : display_(display), drawable_(drawable), visual_(visual), depth_(depth),
      format_(FormatOf(*visual)), gc_(XCreateGC(display, drawable, 0, nullptr)) {
    sharedWanted_ = shmEventBase.has_value();
}

// The connection must still be open here, since the detach and XFreeGC both use it.
Image::~Image() {
    Destroy();
    XFreeGC(display_, gc_);
}

void Image::Resize(int width, int height) {
    Destroy();
    Create(std::max(width, 1), std::max(height, 1));
    pointRoom_ = raster::SoftwareWindow::RecordRoomFor(width, height);
    // Only the part of each colour's stretch that a frame uses is ever touched.
    points_.reset(new XPoint[(kMostPointColors + 1) * pointRoom_]);
}

void Image::Create(int width, int height) {
    if (sharedWanted_ && CreateShared(width, height))
        return;
    // Shared memory failed once (the server is on another machine): it will not work later.
    sharedWanted_ = false;
    CreatePlain(width, height);
}

bool Image::CreateShared(int width, int height) {
    // No memory is given yet: this call works out the row layout, and the segment is then sized
    // from bytes_per_line.
    image_ = XShmCreateImage(display_, visual_, unsigned(depth_), ZPixmap, nullptr, &segment_,
                             unsigned(width), unsigned(height));
    if (image_ == nullptr)
        return false;
    std::size_t bytes = std::size_t(image_->bytes_per_line) * std::size_t(image_->height);
    segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* memory = segment_.shmid >= 0 ? shmat(segment_.shmid, nullptr, 0) : nullptr;
    // shmat reports failure as -1, not as null; null here stands for a failed shmget.
    if (memory == nullptr || memory == reinterpret_cast<void*>(-1)) {
        // A segment outlives its process unless removed, so an id that could not be mapped is
        // given back at once.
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
        // The return value of XShmAttach does not show the server's refusal, which arrives as an X
        // error; the trap is asked before the segment is marked for removal.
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
    // From here on this flag picks the kind of put in Send and the kind of release in Destroy.
    shared_ = true;
    return true;
}

void Image::CreatePlain(int width, int height) {
    // Rows are padded to 32 bits and Xlib works out their length: at 16 bits per pixel, a row of 3
    // pixels takes 6 bytes and is padded to 8.
    int pad = 32;
    image_ = XCreateImage(display_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, unsigned(width),
                          unsigned(height), pad, 0);
    if (image_ == nullptr)
        throw EOSError("cannot make an image of " + std::to_string(width) + "x" +
                       std::to_string(height) + " pixels");
    std::size_t bytes = std::size_t(image_->bytes_per_line) * std::size_t(image_->height);
    // The pixels must come from the C heap, because XDestroyImage releases them with the image.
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
    // Whole pixels can be written directly only in this layout. Others go through XPutPixel,
    // slower but right for any depth and byte order. The rectangle must lie within both surface
    // and image, and its right and bottom edges are exclusive.
    if (image_->bits_per_pixel == 32 && image_->byte_order == kNativeByteOrder) {
        format_.Convert32(surface, rect, reinterpret_cast<std::byte*>(image_->data),
                          std::size_t(image_->bytes_per_line));
        return;
    }
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            XPutPixel(image_, x, y, format_.PixelOf(surface.Pixel(x, y)));
}

void Image::Place(TPoint origin, std::span<const TRect> black) {
    origin_ = origin;
    black_.clear();
    for (const TRect& r : black)
        black_.push_back({short(r.Left), short(r.Top), static_cast<unsigned short>(r.Width()),
                          static_cast<unsigned short>(r.Height())});
}

void Image::Send(const TRect& r) {
    auto w = unsigned(r.Width()), h = unsigned(r.Height());
    // The rectangle is in image coordinates; the origin moves it in the drawable, so column 10
    // with origin 100 lands at 110.
    int x = r.Left + origin_.x, y = r.Top + origin_.y;
    if (shared_)
        XShmPutImage(display_, drawable_, gc_, image_, r.Left, r.Top, x, y, w, h, False);
    else
        XPutImage(display_, drawable_, gc_, image_, r.Left, r.Top, x, y, w, h);
}

void Image::PaintBlack() {
    if (black_.empty())
        return;
    XSetForeground(display_, gc_, format_.PixelOf(clBlack));
    XFillRectangles(display_, drawable_, gc_, black_.data(), int(black_.size()));
}

void Image::PutWhole(const raster::Surface& surface, host::PresentStats& stats) {
    const TRect whole{0, 0, std::min(surface.Width(), image_->width),
                      std::min(surface.Height(), image_->height)};
    Convert(surface, whole);
    Send(whole);
    PaintBlack();
    stats.requests = 1;
    stats.changed = stats.sent = std::uint32_t(whole.Width() * whole.Height());
}

namespace {

// A frame's points grouped by colour as they come, each colour in a stretch of the room as long
// as the frame's changes, so that each colour is one request. A frame's changes come in long runs
// of one colour (the erase, then the draw), so the caller keeps the run's colour and where its
// stretch ends, in registers, and asks here only when the colour changes. The points of colours
// past the last stretch go to one more, which is never sent: the frame goes whole.
class PointsByColor {
  public:
    PointsByColor(XPoint* room, std::size_t stretch) : room_(room), stretch_(stretch) {}
    // Where the next point of that colour goes, given where the run before ended (none at first).
    XPoint* Switch(XPoint* end, TColor color) {
        if (end != nullptr)
            ends_[slot_] = end;
        slot_ = 0;
        while (slot_ < colorCount_ && slot_ < kMostPointColors && colors_[slot_] != color)
            ++slot_;
        if (slot_ == colorCount_ || slot_ == kMostPointColors) {
            if (colorCount_ < kMostPointColors)
                colors_[colorCount_] = color;
            colorCount_ = std::min(colorCount_ + 1, kMostPointColors + 1);
            ends_[slot_] = room_ + slot_ * stretch_;
        }
        return ends_[slot_];
    }
    // The last run ended there (none: there was none).
    void Close(XPoint* end) {
        if (end != nullptr)
            ends_[slot_] = end;
    }
    bool Fitted() const { return colorCount_ <= kMostPointColors; }
    std::size_t Colors() const { return colorCount_; }
    TColor Color(std::size_t slot) const { return colors_[slot]; }
    std::span<XPoint> Points(std::size_t slot) const {
        XPoint* start = room_ + slot * stretch_;
        return {start, std::size_t(ends_[slot] - start)};
    }

  private:
    XPoint* room_;
    std::size_t stretch_;
    std::array<TColor, kMostPointColors> colors_{};
    std::array<XPoint*, kMostPointColors + 1> ends_{};
    std::size_t colorCount_ = 0;
    std::size_t slot_ = 0;
};

// The point of each change in its colour's stretch, the run's colour and end in registers. Most
// often the image lies at the window's origin (a window on one monitor), and a pixel's place is
// its point's.
template <bool kMoved>
void CollectPoints(raster::UnreadChanges& changes, PointsByColor& points, std::uint32_t width,
                   TPoint origin) {
    TColor current = raster::ChangedPixels::kUnknownColor; // no change has it
    XPoint* end = nullptr;
    changes.Each([&](std::uint32_t index, TColor color) {
        if (color != current) [[unlikely]] {
            end = points.Switch(end, color);
            current = color;
        }
        const std::uint32_t y = index / width;
        const std::uint32_t x = index - y * width;
        if constexpr (kMoved)
            *end++ = {short(origin.x + int(x)), short(origin.y + int(y))};
        else
            *end++ = {short(x), short(y)};
    });
    points.Close(end);
}

} // namespace

// The points are built as the record is read, with no list of the changes in between; false,
// with nothing queued, when there are too many colours or too many points for the room.
bool Image::PutPoints(raster::UnreadChanges& changes, host::PresentStats& stats) {
    const std::size_t most = changes.MostPixels();
    if (most > pointRoom_ || origin_.x + image_->width > kLargestPointCoordinate ||
        origin_.y + image_->height > kLargestPointCoordinate) {
        // Read away, so that the whole image is made of pixels the record no longer marks.
        changes.Each([](std::uint32_t, TColor) {});
        return false;
    }
    PointsByColor points(points_.get(), most);
    const auto width = std::uint32_t(image_->width);
    if (origin_.x == 0 && origin_.y == 0)
        CollectPoints<false>(changes, points, width, origin_);
    else
        CollectPoints<true>(changes, points, width, origin_);
    if (!points.Fitted())
        return false;
    std::uint32_t count = 0;
    for (std::size_t slot = 0; slot < points.Colors(); ++slot) {
        std::span<XPoint> run = points.Points(slot);
        XSetForeground(display_, gc_, format_.PixelOf(points.Color(slot)));
        XDrawPoints(display_, drawable_, gc_, run.data(), int(run.size()), CoordModeOrigin);
        count += std::uint32_t(run.size());
    }
    stats.requests = std::uint32_t(points.Colors());
    stats.changed = stats.sent = count;
    return true;
}

host::PresentStats Image::Put(const raster::Surface& surface, raster::UnreadChanges& changes) {
    host::PresentStats stats;
    if (image_ == nullptr || gone_)
        return stats;
    if (changes.Whole() || !PutPoints(changes, stats))
        PutWhole(surface, stats);
    return stats;
}

} // namespace forms::x11
