// A label's caption drawn with Xft into a software window: the glyphs as the X server renders
// them, blended over what the window already holds there.
#pragma once

#include "forms/Controls.h"
#include "forms/raster/SoftwareWindow.h"
#include "forms/x11/Image.h"

#include <X11/Xft/Xft.h>

#include <string>
#include <vector>

namespace forms::x11 {

class TextPainter {
  public:
    TextPainter(Display* display, Drawable drawable, Visual* visual, Colormap colormap, int depth);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // One line of text in font, at the top of bounds, aligned as the label says; like DrawText
    // with DT_SINGLELINE | DT_TOP | DT_NOCLIP. Marks what it changes.
    void Draw(raster::SoftwareWindow& window, const TLabel& label, const TFont& font, TRect bounds);

  private:
    XftFont* FontFor(const TFont& font);
    void Blend(raster::SoftwareWindow& window, const std::string& text, const TFont& font,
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
    PixelFormat format_;
    std::vector<CachedFont> fonts_;
};

} // namespace forms::x11
