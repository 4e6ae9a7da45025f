// The Linux backends' text: a line in DejaVu Sans (the face the tests install) drawn into small
// windows, where it goes, what it leaves alone and the colours it blends.
#include "forms/fonts/TextPainter.h"
#include "tests/Printers.h"
#include "tools/measuring/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

using forms::TAlignment;
using forms::TColor;
using forms::TFont;
using forms::TRect;
using forms::fonts::TextPainter;
using forms::raster::SoftwareWindow;
using forms::raster::Surface;

constexpr TColor kPaper = 0xF0E0D0;
constexpr TColor kInk = 0x336699;
constexpr char kFullBlock[] = "\u2588";

TFont DejaVu(int height = -16, unsigned style = 0) {
    TFont font;
    font.Name = "DejaVu Sans";
    font.Height = height;
    font.Color = kInk;
    font.Style = style;
    return font;
}

void Prepare(SoftwareWindow& window, int width, int height) {
    window.Resize(width, height, kPaper);
    window.TakeChanges();
}

// The smallest box around every pixel that is not the paper's; empty when there is none.
TRect InkBox(const Surface& surface) {
    TRect box{surface.Width(), surface.Height(), 0, 0};
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.Pixel(x, y) != kPaper)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    return box;
}

Surface Drawn(TextPainter& painter, int width, int height, const char* text, const TFont& font,
              TAlignment alignment, TRect bounds) {
    SoftwareWindow window;
    Prepare(window, width, height);
    painter.Draw(window, text, font, alignment, bounds);
    return window.Client();
}

TEST(TextPainter, DejaVuSansLineIsItsAdvanceByAscentAndDescent) {
    TextPainter painter;
    forms::fonts::LineSize size = painter.Measure("Tavik", DejaVu());
    EXPECT_EQ(42, size.width);
    EXPECT_EQ(15 + 4, size.height);
    EXPECT_EQ(0, painter.Measure("", DejaVu()).width);
}

// "Tavik" in DejaVu Sans at 16 pixels has its ink from one column left of the line's start to
// 43 right of it, and in its rows 3 to 14; the line goes where raster::PlaceLine puts it.
TEST(TextPainter, PlacesTheLineByItsAlignment) {
    const TRect bounds{3, 2, 97, 30};
    const struct {
        TAlignment alignment;
        int lineLeft;
    } cases[] = {
        {forms::taLeftJustify, 3},
        {forms::taCenter, (3 + 97 - 42) / 2},
        {forms::taRightJustify, 97 - 42},
    };
    TextPainter painter;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.alignment));
        Surface drawn = Drawn(painter, 100, 32, "Tavik", DejaVu(), c.alignment, bounds);
        EXPECT_EQ((TRect{c.lineLeft - 1, 2 + 3, c.lineLeft + 43, 2 + 15}), InkBox(drawn));
    }
}

// A pixel the glyph covers wholly takes the font's colour exactly, one it misses keeps the
// paper's, and the partly covered edge lies between the two in every channel.
TEST(TextPainter, BlendsTheFontsColourOverThePaper) {
    TextPainter painter;
    Surface drawn =
        Drawn(painter, 30, 30, kFullBlock, DejaVu(), forms::taLeftJustify, {5, 5, 25, 25});
    ASSERT_EQ((TRect{4, 4, 18, 24}), InkBox(drawn));
    EXPECT_EQ(kInk, drawn.Pixel(10, 14));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const TColor pixel = drawn.Pixel(x, y);
            for (unsigned shift : {0u, 8u, 16u}) {
                const unsigned channel = (pixel >> shift) & 0xFF;
                const unsigned paper = (kPaper >> shift) & 0xFF, font = (kInk >> shift) & 0xFF;
                ASSERT_TRUE(channel >= std::min(paper, font) && channel <= std::max(paper, font))
                    << x << "," << y;
            }
        }
}

// A line that sticks out of the window shows exactly the part of it that a larger window would
// show there, and touches nothing beyond the edges.
TEST(TextPainter, ClipsToTheWindowAlone) {
    const TRect offsets[] = {{-12, 0}, {0, -9}, {20, 0}, {0, 10}, {-30, -14}};
    TextPainter painter;
    for (const TRect& offset : offsets) {
        const int dx = offset.Left, dy = offset.Top;
        SCOPED_TRACE(testing::Message() << dx << "," << dy);
        SoftwareWindow window;
        Prepare(window, 40, 16);
        painter.Draw(window, "Tavik", DejaVu(), forms::taLeftJustify, {dx, dy, dx + 60, dy + 30});
        EXPECT_TRUE(window.HasChanges());
        Surface whole =
            Drawn(painter, 160, 100, "Tavik", DejaVu(), forms::taLeftJustify, {50, 50, 110, 80});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(whole.Pixel(x + 50 - dx, y + 50 - dy), window.Client().Pixel(x, y))
                    << x << "," << y;
    }
}

TEST(TextPainter, DrawsNothingForNoTextOrALineOutsideTheWindow) {
    const struct {
        const char* text;
        TRect bounds;
    } cases[] = {{"", {0, 0, 20, 20}}, {"Tavik", {0, 25, 40, 45}}, {"Tavik", {-60, 0, -5, 20}}};
    TextPainter painter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SoftwareWindow window;
        Prepare(window, 20, 20);
        painter.Draw(window, c.text, DejaVu(), forms::taLeftJustify, c.bounds);
        EXPECT_FALSE(window.HasChanges());
        EXPECT_EQ(Surface(20, 20, kPaper), window.Client());
    }
}

// The form's fonts are Windows faces: a family the system lacks draws as its sans-serif face,
// and the style's bold and italic bits choose other faces of the family.
TEST(TextPainter, ChoosesTheFaceByFamilyThenSansSerifAndByStyle) {
    TextPainter painter;
    auto draw = [&](const char* family, unsigned style) {
        TFont font = DejaVu(-16, style);
        font.Name = family;
        return Drawn(painter, 60, 24, "Tavik", font, forms::taLeftJustify, {2, 2, 58, 22});
    };
    EXPECT_EQ(draw("sans-serif", 0), draw("No Such Family Anywhere", 0));
    EXPECT_EQ(draw("DejaVu Sans", 0), draw("sans-serif", 0));
    EXPECT_NE(draw("DejaVu Sans", 0), draw("DejaVu Serif", 0));
    EXPECT_NE(draw("DejaVu Sans", 0), draw("DejaVu Sans", 1));
    EXPECT_NE(draw("DejaVu Sans", 0), draw("DejaVu Sans", 2));
    EXPECT_NE(draw("DejaVu Sans", 1), draw("DejaVu Sans", 2));
}

// Letters of more than one byte are one glyph each, and a broken sequence is one replacement
// character that still lets the rest show.
TEST(TextPainter, ReadsUtf8) {
    TextPainter painter;
    auto width = [&](std::string_view text) { return painter.Measure(text, DejaVu()).width; };
    EXPECT_EQ(width("r") + width("\u0159"), width("r\u0159"));
    const int replaced = width("x") + width("\uFFFD") + width("z");
    EXPECT_NE(replaced, width("xz"));
    for (std::string_view text :
         {"x\xC5z", "x\xFFz", "x\xE2\x82z", "x\xC0\x80z", "x\xED\xA0\x80z", "x\xF4\x90\x80\x80z"})
        EXPECT_EQ(width(text), replaced) << testing::PrintToString(text);
}

// A label repainted draws from the glyphs rendered the first time.
TEST(TextPainter, RepaintingAllocatesNothing) {
    TextPainter painter;
    SoftwareWindow window;
    Prepare(window, 240, 24);
    const char* label = "Pa\u0159i\u010D obrazovky TAVIK v1.0";
    painter.Draw(window, label, DejaVu(), forms::taCenter, {0, 0, 240, 24});
    const std::size_t before = tavik::measuring::Allocations();
    painter.Draw(window, label, DejaVu(), forms::taCenter, {0, 0, 240, 24});
    EXPECT_EQ(before, tavik::measuring::Allocations());
}

} // namespace
