// A label's caption drawn with Xft into a software window: the glyphs as the X server renders
// them, blended over what the window already holds there.
#pragma once

#include "forms/Graphics.h"
#include "forms/raster/SoftwareWindow.h"
#include "forms/x11/Image.h"

#include <X11/Xft/Xft.h>

#include <string>
#include <string_view>
#include <vector>

namespace forms::x11 {

class TextPainter {
  public:
    TextPainter(Display* display, Drawable drawable, Visual* visual, Colormap colormap, int depth);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // One line of text (UTF-8) in font, at the top of bounds and aligned within them, placed as
    // the raster backends place a line; nothing but the window's edges clips it. Marks what it
    // changes.
    void Draw(raster::SoftwareWindow& window, std::string_view text, const TFont& font,
              TAlignment alignment, TRect bounds);

  private:
    XftFont* FontFor(const TFont& font);
    void Blend(raster::SoftwareWindow& window, std::string_view text, const TFont& font,
               XftFont* xft, TRect box, TPoint origin);

    struct CachedFont {
        std::string name;
        int height;
        XftFont* font;
    };
    Display* display_;
    Drawable drawable_;
    Visual* visual_;
    Colormap colormap_;
    int depth_;
    raster::PixelFormat format_;
    std::vector<CachedFont> fonts_;
};

} // namespace forms::x11
