#include "forms/raster/ChangedPixels.h"

#include "forms/raster/Raster.h"

namespace forms::raster {

void ChangedPixels::Reserve(std::size_t capacity) {
    entries_.assign(capacity, {});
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
    for (std::size_t i = 0; i < count_; ++i) {
        const PixelChange note = entries_[i];
        const TColor now = pixels[note.index] & Surface::kColorBits;
        pixels[note.index] = now;
        if (now != note.color)
            changes[changed++] = {note.index, now};
    }
    Clear();
    return std::span<const PixelChange>(changes_).first(changed);
}

} // namespace forms::raster
