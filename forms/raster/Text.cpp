#include "forms/raster/Text.h"

#include <algorithm>
#include <cstdlib>

namespace forms::raster {

namespace {

// A byte that continues a UTF-8 sequence rather than starting a character.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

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
    const int cellWidth = std::max(2, cellHeight / 2);
    int characters = 0;
    for (char c : text)
        characters += Continues(c) ? 0 : 1;
    const TRect line = PlaceLine(bounds, alignment, characters * cellWidth, cellHeight);
    int x = line.Left;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Continues(text[i]))
            continue;
        if (text[i] != ' ')
            window.FillRect({x, line.Top, x + cellWidth - 1, line.Bottom}, color);
        x += cellWidth;
    }
    return line;
}

} // namespace forms::raster
