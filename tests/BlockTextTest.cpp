// The stand-in for letters where there are no fonts: a block for each character but a space, a
// broken UTF-8 sequence one character as the fonts show it, the line placed by its alignment.
#include "forms/raster/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct BlockTextCase {
    const char* name;
    std::string text;
    forms::TAlignment alignment;
    forms::TRect box; // the line's, as returned
    const char* row;  // the window's top row after drawing: # lit, . not
};

void PrintTo(const BlockTextCase& c, std::ostream* out) {
    *out << c.name << ": " << testing::PrintToString(c.text);
}

constexpr int kWidth = 12;
constexpr int kFontHeight = 4; // cells of 2 x 4 pixels

std::string TopRow(const forms::raster::SoftwareWindow& window) {
    std::string row;
    for (int x = 0; x < window.Width(); ++x)
        row += window.Client().Pixel(x, 0) == forms::clBlack ? '#' : '.';
    return row;
}

class BlockText : public testing::TestWithParam<BlockTextCase> {};

TEST_P(BlockText, DrawsABlockForEachCharacterButASpace) {
    const BlockTextCase& c = GetParam();
    forms::raster::SoftwareWindow window;
    window.Resize(kWidth, kFontHeight, forms::clWhite);
    forms::TRect box = forms::raster::DrawBlockText(window, c.text, kFontHeight, forms::clBlack,
                                                    c.alignment, {0, 0, kWidth, kFontHeight});
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(TopRow(window), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    BlockText, BlockText,
    testing::Values(
        BlockTextCase{"Ascii", "ab", forms::taLeftJustify, {0, 0, 4, 4}, "#.#........."},
        BlockTextCase{"Space", "a b", forms::taLeftJustify, {0, 0, 6, 4}, "#...#......."},
        BlockTextCase{"SeveralBytesEach",
                      "\xC5\x99\xE2\x82\xAC",
                      forms::taLeftJustify,
                      {0, 0, 4, 4},
                      "#.#........."},
        BlockTextCase{
            "StrayContinuation", "T\x80z", forms::taLeftJustify, {0, 0, 6, 4}, "#.#.#......."},
        BlockTextCase{
            "CutByAscii", "\xE2\x82z", forms::taLeftJustify, {0, 0, 4, 4}, "#.#........."},
        BlockTextCase{"RightJustified", "ab", forms::taRightJustify, {8, 0, 12, 4}, "........#.#."},
        BlockTextCase{"Centred", "ab", forms::taCenter, {4, 0, 8, 4}, "....#.#....."}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
