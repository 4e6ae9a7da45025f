#include "forms/raster/ChangedPixels.h"

#include "forms/raster/Raster.h"

namespace forms::raster {

void ChangedPixels::Reserve(std::size_t capacity) {
    indices_.assign(capacity, 0);
    befores_.assign(capacity, 0);
    changes_.assign(capacity, {});
    capacity_ = capacity;
    Clear();
}

void ChangedPixels::NoteUnknown(Surface& surface, std::size_t index) {
    TColor& pixel = surface.pixels_[index];
    if ((pixel & Surface::kNoted) != 0)
        return;
    Note(index, kUnknownColor);
    pixel |= Surface::kNoted;
}

// Each pixel was noted once, at its first change since the last take, with the colour it had at
// that take; past the room, the marks of pixels not noted are cleared with the rest.
std::optional<std::span<const PixelChange>> ChangedPixels::Take(Surface& surface) {
    if (overflowed_) {
        surface.ClearMarks();
        Clear();
        return std::nullopt;
    }
    TColor* pixels = surface.pixels_.data();
    PixelChange* changes = changes_.data();
    std::size_t changed = 0;
    const std::uint32_t* indices = indices_.data();
    const TColor* befores = befores_.data();
    for (std::size_t i = 0; i < count_; ++i) {
        const std::uint32_t index = indices[i];
        const TColor now = pixels[index] & Surface::kColorBits;
        pixels[index] = now;
        // Written either way, kept when it changed: a frame's notes are about as often one as the
        // other, which no branch predicts.
        changes[changed].index = index;
        changes[changed].color = now;
        changed += now != befores[i] ? 1 : 0;
    }
    Clear();
    return std::span<const PixelChange>(changes_).first(changed);
}

} // namespace forms::raster
