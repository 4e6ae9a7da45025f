/*
 * Turns the three channel masks into lookup tables once, in the constructor, so that PixelOf needs
 * only three reads. ColorOf goes the other way by shifting and scaling, and Convert32 writes a
 * rectangle row by row.
 */
#include "forms/raster/PixelFormat.h"

#include <bit>
#include <cstring>

namespace forms::raster {

PixelFormat::Channel PixelFormat::ChannelOf(unsigned long mask) {
    // An absent channel stops here, since countr_zero would return the full width of the type, too
    // far to shift by.
    if (mask == 0)
        return {0, 0, 0};
    int shift = std::countr_zero(mask);
    return {mask, shift, std::popcount(mask >> shift)};
}

PixelFormat::PixelFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask)
    : channels_{ChannelOf(redMask), ChannelOf(greenMask), ChannelOf(blueMask)},
      rgb888_(redMask == 0xFF0000 && greenMask == 0xFF00 && blueMask == 0xFF) {
    std::array<unsigned long, 256>* tables[3] = {&red_, &green_, &blue_};
    for (int c = 0; c < 3; ++c) {
        const Channel& channel = channels_[c];
        unsigned long top = channel.bits > 0 ? (1ul << channel.bits) - 1 : 0;
        for (unsigned long value = 0; value < 256; ++value) {
            // Narrow channels keep the top bits, so 200 in 5 bits becomes 25; wider ones scale, so
            // 255 in 10 bits becomes 1023.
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
    // Full scale returns to 255, but dropped bits do not: 25 of 31 gives 205.
    return int(value * 255 / top);
}

TColor PixelFormat::ColorOf(unsigned long pixel) const {
    return TColor(Component(pixel, channels_[0])) | TColor(Component(pixel, channels_[1])) << 8 |
           TColor(Component(pixel, channels_[2])) << 16;
}

void PixelFormat::Convert32(const Surface& surface, TRect rect, std::byte* to,
                            std::size_t stride) const {
    const TColor* pixels = surface.Pixels().data();
    auto width = std::size_t(surface.Width());
    // Nothing is clipped, so rect must lie within the surface.
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        const TColor* from = pixels + std::size_t(y) * width;
        std::byte* row = to + std::size_t(y) * stride;
        for (int x = rect.Left; x < rect.Right; ++x) {
            TColor c = from[x];
            auto pixel = rgb888_ ? std::uint32_t((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF))
                                 : std::uint32_t(PixelOf(c));
            // Copied as bytes because the destination may not be aligned.
            std::memcpy(row + 4 * std::size_t(x), &pixel, 4);
        }
    }
}

} // namespace forms::raster
