// A line of text for the backends that draw with the raster: where the window system puts it,
// and a stand-in for its letters where there are no fonts.
#pragma once

#include "forms/Types.h"
#include "forms/raster/SoftwareWindow.h"

#include <string_view>

namespace forms::raster {

// Where a single line of text width x height goes in bounds when drawn at their top with the
// alignment given; it may stick out of them.
TRect PlaceLine(TRect bounds, TAlignment alignment, int width, int height);

// Draws text (UTF-8) with a font of that height as the simulated window system does: every
// character has a cell as tall as the font and half as wide, and each one but a space is a
// block of its cell less its last column. A broken sequence is one character, as the fonts show
// it as one U+FFFD. The line is placed as PlaceLine says. Returns the
// line's box.
TRect DrawBlockText(SoftwareWindow& window, std::string_view text, int fontHeight, TColor color,
                    TAlignment alignment, TRect bounds);

} // namespace forms::raster
