#include "forms/raster/ChangedPixels.h"

#include "forms/raster/Raster.h"

namespace forms::raster {

namespace {
// Pixels hold 0x00BBGGRR: the top byte is free to mark the pixels already handed out.
constexpr TColor kTaken = 0x01000000;
} // namespace

void ChangedPixels::Reserve(std::size_t capacity) {
    entries_.assign(capacity, {});
    changes_.assign(capacity, {});
    capacity_ = capacity;
    Clear();
}

// A pixel changed more than once since the last take (erased, then drawn again) is noted more
// than once; its first note holds the colour it had at the last take.
std::optional<std::span<const PixelChange>> ChangedPixels::Take(Surface& surface) {
    if (overflowed_) {
        Clear();
        return std::nullopt;
    }
    auto& pixels = surface.pixels_;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        TColor& pixel = pixels[entries_[i].index];
        if ((pixel & kTaken) != 0)
            continue;
        if (pixel != entries_[i].color)
            changes_[changed++] = {entries_[i].index, pixel};
        pixel |= kTaken;
    }
    for (std::size_t i = 0; i < count_; ++i)
        pixels[entries_[i].index] &= ~kTaken;
    Clear();
    return std::span<const PixelChange>(changes_).first(changed);
}

} // namespace forms::raster
