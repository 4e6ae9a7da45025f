#include "forms/x11/Text.h"

#include "forms/raster/Text.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace forms::x11 {

namespace {

constexpr unsigned kBold = 1;
constexpr unsigned kItalic = 2;

// A font's height as the form gives it: negative for the character height, positive for the
// cell height; both in pixels at the design resolution. Xft sizes fonts by their character
// height.
double PixelSizeOf(const TFont& font) { return std::abs(font.Height); }

XRenderColor RenderColorOf(TColor color) {
    auto channel = [color](int shift) {
        return static_cast<unsigned short>(((color >> shift) & 0xFF) * 257);
    };
    return {channel(0), channel(8), channel(16), 0xFFFF};
}

} // namespace

TextPainter::TextPainter(Display* display, Drawable drawable, Visual* visual, Colormap colormap,
                         int depth)
    : display_(display), drawable_(drawable), visual_(visual), colormap_(colormap), depth_(depth),
      format_(FormatOf(*visual)) {}

TextPainter::~TextPainter() {
    for (const CachedFont& cached : fonts_)
        XftFontClose(display_, cached.font);
}

// The font's own family when the system has it, else the system's sans-serif face: the form's
// fonts are Windows faces that Linux systems rarely carry.
XftFont* TextPainter::FontFor(const TFont& font) {
    for (const CachedFont& cached : fonts_)
        if (cached.name == font.Name && cached.height == font.Height)
            return cached.font;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Name.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, PixelSizeOf(font));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        (font.Style & kBold) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT,
                        (font.Style & kItalic) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcResult result = FcResultNoMatch;
    FcPattern* matched = XftFontMatch(display_, DefaultScreen(display_), pattern, &result);
    FcPatternDestroy(pattern);
    XftFont* opened = matched != nullptr ? XftFontOpenPattern(display_, matched) : nullptr;
    if (opened == nullptr) {
        if (matched != nullptr)
            FcPatternDestroy(matched); // an opened font owns its pattern
        throw EOSError("no font for \"" + font.Name + "\"");
    }
    fonts_.push_back({font.Name, font.Height, opened});
    return opened;
}

void TextPainter::Draw(raster::SoftwareWindow& window, std::string_view text, const TFont& font,
                       TAlignment alignment, TRect bounds) {
    if (text.empty())
        return;
    XftFont* xft = FontFor(font);
    XGlyphInfo extents{};
    XftTextExtentsUtf8(display_, xft, reinterpret_cast<const FcChar8*>(text.data()),
                       int(text.size()), &extents);
    TRect line = raster::PlaceLine(bounds, alignment, extents.xOff, xft->ascent + xft->descent);
    TPoint origin{line.Left, line.Top + xft->ascent};
    // The glyphs' ink, within the client area.
    TRect box{std::max(origin.x - extents.x, 0), std::max(origin.y - extents.y, 0),
              std::min(origin.x - extents.x + int(extents.width), window.Width()),
              std::min(origin.y - extents.y + int(extents.height), window.Height())};
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    Blend(window, text, font, xft, box, origin);
}

// The server renders the glyphs over a copy of the window's pixels under them, which then come
// back: one round trip, made only when a label is painted.
void TextPainter::Blend(raster::SoftwareWindow& window, std::string_view text, const TFont& font,
                        XftFont* xft, TRect box, TPoint origin) {
    auto width = unsigned(box.Width()), height = unsigned(box.Height());
    Pixmap pixmap = XCreatePixmap(display_, drawable_, width, height, unsigned(depth_));
    GC gc = XCreateGC(display_, pixmap, 0, nullptr);

    XImage* under = XCreateImage(display_, visual_, unsigned(depth_), ZPixmap, 0, nullptr, width,
                                 height, 32, 0);
    under->data = static_cast<char*>(
        std::calloc(std::size_t(under->bytes_per_line) * std::size_t(height), 1));
    const raster::Surface& client = window.Client();
    for (int y = 0; y < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x)
            XPutPixel(under, x, y, format_.PixelOf(client.Pixel(box.Left + x, box.Top + y)));
    XPutImage(display_, pixmap, gc, under, 0, 0, 0, 0, width, height);
    XDestroyImage(under);

    XftDraw* draw = XftDrawCreate(display_, pixmap, visual_, colormap_);
    XRenderColor renderColor = RenderColorOf(ColorToRGB(font.Color));
    XftColor color{};
    XftColorAllocValue(display_, visual_, colormap_, &renderColor, &color);
    XftDrawStringUtf8(draw, &color, xft, origin.x - box.Left, origin.y - box.Top,
                      reinterpret_cast<const FcChar8*>(text.data()), int(text.size()));

    XImage* drawn = XGetImage(display_, pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
    if (drawn != nullptr) {
        raster::Surface& pixels = window.MutableClient();
        for (int y = 0; y < box.Height(); ++y)
            for (int x = 0; x < box.Width(); ++x)
                pixels.SetPixel(box.Left + x, box.Top + y, format_.ColorOf(XGetPixel(drawn, x, y)));
        XDestroyImage(drawn);
        window.MarkChanged(box);
    }
    XftColorFree(display_, visual_, colormap_, &color);
    XftDrawDestroy(draw);
    XFreeGC(display_, gc);
    XFreePixmap(display_, pixmap);
}

} // namespace forms::x11
