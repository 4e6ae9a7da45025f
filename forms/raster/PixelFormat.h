// How a screen lays out a colour in a pixel value, and the conversion of a surface's colours
// (0x00BBGGRR) into such pixels, for the backends that send their pixels as images.
#pragma once

#include "forms/Types.h"
#include "forms/raster/Raster.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace forms::raster {

class PixelFormat {
  public:
    // The masks of the red, green and blue bits in a pixel value.
    PixelFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);
    unsigned long PixelOf(TColor color) const {
        return red_[color & 0xFF] | green_[(color >> 8) & 0xFF] | blue_[(color >> 16) & 0xFF];
    }
    TColor ColorOf(unsigned long pixel) const;
    // Writes the rectangle of surface as 32-bit pixels in native byte order into rows of stride
    // bytes that begin at to, where the rectangle's pixels go at their own coordinates.
    void Convert32(const Surface& surface, TRect rect, std::byte* to, std::size_t stride) const;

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
    bool rgb888_ = false; // 0x00RRGGBB: a byte swap, no table
};

} // namespace forms::raster
