/*
 * Stands in for text drawing by filling one solid block per character, on a single line placed by
 * its alignment.
 */
#include "forms/raster/Text.h"

#include "forms/Utf8.h"

#include <algorithm>
#include <cstdlib>

namespace forms::raster {

// Centring 40 pixels in 10..110 gives left (10 + 110 - 40) / 2 = 40; a line wider than its bounds
// runs past them.
TRect PlaceLine(TRect bounds, TAlignment alignment, int width, int height) {
    int left = bounds.Left;
    if (alignment == taCenter)
        left = (bounds.Left + bounds.Right - width) / 2;
    else if (alignment == taRightJustify)
        left = bounds.Right - width;
    return {left, bounds.Top, left + width, bounds.Top + height};
}

// A font's height is in pixels, negative for the height of its characters alone; the stand-in
// makes no difference between the two.
TRect DrawBlockText(SoftwareWindow& window, std::string_view text, int fontHeight, TColor color,
                    TAlignment alignment, TRect bounds) {
    const int cellHeight = std::max(1, std::abs(fontHeight));
    // At least 2, as a block is one pixel narrower than its cell: height -13 gives cells 6 wide,
    // blocks 5.
    const int cellWidth = std::max(2, cellHeight / 2);
    const auto characters = int(CountUtf8Characters(text));
    const TRect line = PlaceLine(bounds, alignment, characters * cellWidth, cellHeight);
    int x = line.Left;
    for (std::size_t at = 0; at < text.size(); x += cellWidth) {
        const Utf8Character character = DecodeUtf8(text, at);
        if (character.code != ' ')
            window.FillRect({x, line.Top, x + cellWidth - 1, line.Bottom}, color);
        // Advances in bytes, while x advances one cell per character, spaces included.
        at += character.length;
    }
    return line;
}

} // namespace forms::raster
