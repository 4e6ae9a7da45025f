// A line of text drawn on the client side with the system's fonts: fontconfig chooses the face,
// FreeType renders its glyphs, and they are blended over what a software window already holds.
// Both Linux backends draw their labels with it, so a label looks the same on X11 and Wayland.
#pragma once

#include "forms/Graphics.h"
#include "forms/host/Backend.h"
#include "forms/raster/SoftwareWindow.h"

#include <memory>
#include <string_view>
#include <vector>

struct FT_LibraryRec_;

namespace forms::fonts {

// A line's box as the font lays it out: its advance and its ascent plus descent.
struct LineSize {
    int width = 0;
    int height = 0;
};

class TextPainter {
  public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // One line of text (UTF-8) in font, at the top of bounds and aligned within them, placed as
    // raster::PlaceLine places a line; nothing but the window's edges clips it. Marks what it
    // changes. Throws EOSError when the system has no font at all.
    void Draw(raster::SoftwareWindow& window, std::string_view text, const TFont& font,
              TAlignment alignment, TRect bounds);
    LineSize Measure(std::string_view text, const TFont& font);

  private:
    struct Face;
    Face& FaceFor(const TFont& font);

    FT_LibraryRec_* library_ = nullptr;
    std::vector<std::unique_ptr<Face>> faces_;
};

// Reads the system's font configuration now, rather than when the first line is drawn.
void LoadConfiguration();

// A backend's drawText: one painter, and so one cache of faces, for the whole program.
void DrawText(host::BackendWindow* window, raster::SoftwareWindow& pixels, std::string_view text,
              const TFont& font, TAlignment alignment, TRect bounds);

} // namespace forms::fonts
