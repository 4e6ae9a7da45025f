#include "forms/raster/ChangedPixels.h"

#include "forms/raster/Raster.h"

#include <bit>
#include <cstring>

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

void ChangedPixels::Drop(Surface& surface) {
    TakeEach(surface, [](std::uint32_t, TColor) {});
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
    PixelChange* out = changes_.data();
    const TColor* before = befores_.data();
    const std::uint32_t* index = indices_.data();
    const std::uint32_t* const end = index + count_;
    // Written either way, kept when it changed: a frame's notes are about as often one as the
    // other, which no branch predicts. Four a turn, for a loop of a few instructions a note.
#pragma GCC unroll 4
    for (; index != end; ++index, ++before) {
        const std::uint32_t at = *index;
        const TColor now = pixels[at] & Surface::kColorBits;
        pixels[at] = now;
        if constexpr (std::endian::native == std::endian::little) {
            // One store for both: the index in the low half, the colour in the high.
            const std::uint64_t change = at | std::uint64_t(now) << 32;
            std::memcpy(out, &change, sizeof change);
        } else {
            *out = {at, now};
        }
        out += now != *before ? 1 : 0;
    }
    const auto changed = std::size_t(out - changes_.data());
    Clear();
    return std::span<const PixelChange>(changes_).first(changed);
}

} // namespace forms::raster
