/*
 * Converts surfaces to PNG files and back through libpng, with a plain byte buffer in between.
 * Writing splits each pixel into three bytes and hands libpng the full buffer; reading lets libpng
 * fill four bytes per pixel and then packs the colours again. Both buffers hold the rows top down
 * without padding, so pixel (x, y) is number y * width + x.
 */
#include "tools/PngImage.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace tools {

namespace {

using forms::TColor;

// The simplified libpng interface: no setjmp, and it does the conversion of every colour type.
png_image BlankImage() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    return image;
}

// Red goes into the lowest byte: 0x12, 0x34, 0x56 gives 0x563412, which ToRgb splits into the same
// three bytes.
TColor FromRgb(const png_byte* rgb) {
    return TColor(rgb[0]) | TColor(rgb[1]) << 8 | TColor(rgb[2]) << 16;
}

void ToRgb(TColor color, png_byte* rgb) {
    rgb[0] = png_byte(color & 0xFF);
    rgb[1] = png_byte(color >> 8 & 0xFF);
    rgb[2] = png_byte(color >> 16 & 0xFF);
}

} // namespace

bool WritePng(const forms::raster::Surface& surface, const std::string& path) {
    if (surface.Width() <= 0 || surface.Height() <= 0)
        return false;
    png_image image = BlankImage();
    image.width = png_uint_32(surface.Width());
    image.height = png_uint_32(surface.Height());
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE is computed from the width, height and format, so all three must be set
    // before this.
    std::vector<png_byte> rgb(std::size_t(PNG_IMAGE_SIZE(image)));
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const std::size_t at = (std::size_t(y) * std::size_t(surface.Width()) + std::size_t(x));
            ToRgb(surface.Pixel(x, y), &rgb[3 * at]);
        }
    }
    // The row stride of 0 tells libpng that the rows follow each other without gaps.
    const int written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return written != 0;
}

std::optional<forms::raster::Surface> ReadPng(const std::string& path) {
    png_image image = BlankImage();
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // RGBA rather than RGB: libpng would otherwise blend transparent pixels onto a background.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(std::size_t(PNG_IMAGE_SIZE(image)));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    forms::raster::Surface surface(int(image.width), int(image.height));
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const std::size_t at = (std::size_t(y) * std::size_t(surface.Width()) + std::size_t(x));
            // FromRgb takes the first three of the four bytes, which is how alpha is dropped.
            surface.SetPixel(x, y, FromRgb(&rgba[4 * at]));
        }
    }
    return surface;
}

} // namespace tools
