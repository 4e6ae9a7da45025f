// The rectangles a frame damages: one per band of columns, each tight around what changed in it.
#include "forms/raster/DamageBands.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using forms::TPoint;
using forms::TRect;
using forms::raster::DamageBands;

namespace {

// One frame's changes in a window of the given size, and the bands they should damage, keyed by
// band number. Right and bottom edges are exclusive, so the pixel 5, 2 alone gives {5, 2, 6, 3}.
struct BandsCase {
    const char* name;
    int width, height;
    std::vector<TPoint> changed; // empty with whole: the whole window
    bool whole;
    std::map<int, TRect> bands; // the bands not empty
};

void PrintTo(const BandsCase& c, std::ostream* out) { *out << c.name; }

// Bands a case does not list stay zeroed, which counts as empty.
DamageBands Expected(const BandsCase& c) {
    DamageBands bands{};
    for (const auto& [index, rect] : c.bands)
        bands[std::size_t(index)] = rect;
    return bands;
}

// Numbers the pixels row by row: in a window 64 wide, the point 5, 2 becomes 2 * 64 + 5 = 133. The
// colour is a plain 0, as the expected bands depend on positions alone.
DamageBands Actual(const BandsCase& c) {
    std::vector<forms::raster::PixelChange> pixels;
    for (TPoint p : c.changed)
        pixels.push_back({std::uint32_t(p.y * c.width + p.x), 0});
    return forms::raster::BandsOf({pixels, c.whole}, c.width, c.height);
}

// Leaves out empty bands, so two results agree whatever coordinates those hold. The order of the
// rest is kept, but not their numbers.
std::vector<TRect> NonEmpty(const DamageBands& bands) {
    std::vector<TRect> rects;
    for (const TRect& band : bands)
        if (!forms::IsEmpty(band))
            rects.push_back(band);
    return rects;
}

} // namespace

class Bands : public testing::TestWithParam<BandsCase> {};

TEST_P(Bands, TightRectanglesPerBand) {
    EXPECT_EQ(NonEmpty(Actual(GetParam())), NonEmpty(Expected(GetParam())));
}

// In the sloping line, columns 0 to 3 change in rows 0 and 1, which gives {0, 0, 4, 2}. Band 1
// ends at 7 rather than 8 because column 7 is unchanged, and the last pixel, in column 63, falls
// in band 15.
INSTANTIATE_TEST_SUITE_P(
    DamageBands, Bands,
    testing::Values(
        BandsCase{"nothing", 64, 10, {}, false, {}},
        // 64 columns: bands of 4.
        BandsCase{"one pixel", 64, 10, {{5, 2}}, false, {{1, {5, 2, 6, 3}}}},
        BandsCase{"two in one band", 64, 10, {{4, 7}, {7, 1}}, false, {{1, {4, 1, 8, 8}}}},
        BandsCase{"a band's last column and the next one's first",
                  64,
                  10,
                  {{3, 0}, {4, 9}},
                  false,
                  {{0, {3, 0, 4, 1}}, {1, {4, 9, 5, 10}}}},
        BandsCase{"a sloping line",
                  64,
                  10,
                  {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {63, 9}},
                  false,
                  {{0, {0, 0, 4, 2}}, {1, {4, 2, 7, 4}}, {15, {63, 9, 64, 10}}}},
        // 20 columns: bands of 2, the last six empty.
        BandsCase{
            "the last column of a narrow window", 20, 3, {{19, 2}}, false, {{9, {19, 2, 20, 3}}}},
        BandsCase{"the whole of a narrow window",
                  20,
                  3,
                  {},
                  true,
                  {{0, {0, 0, 2, 3}},
                   {1, {2, 0, 4, 3}},
                   {2, {4, 0, 6, 3}},
                   {3, {6, 0, 8, 3}},
                   {4, {8, 0, 10, 3}},
                   {5, {10, 0, 12, 3}},
                   {6, {12, 0, 14, 3}},
                   {7, {14, 0, 16, 3}},
                   {8, {16, 0, 18, 3}},
                   {9, {18, 0, 20, 3}}}}));

TEST(DamageBands, WholeCoversEveryColumnOnce) {
    // 1023 columns: bands of 64, the last one 63 wide.
    DamageBands whole = forms::raster::WholeBands(1023, 767);
    EXPECT_EQ(whole[0], (TRect{0, 0, 64, 767}));
    EXPECT_EQ(whole[15], (TRect{960, 0, 1023, 767}));
    // Together with the outer edges above, the sum shows up a lone gap or overlap between bands,
    // either of which would change it.
    EXPECT_EQ(forms::raster::Area(whole), 1023u * 767u);
}

TEST(DamageBands, ExtendGrowsEachBandAlone) {
    DamageBands bands{};
    bands[2] = {10, 5, 12, 6};
    DamageBands with{};
    with[2] = {11, 1, 13, 2};
    with[3] = {20, 3, 21, 4};
    forms::raster::Extend(bands, with);
    // The smallest rectangle around both: left and top are the lesser of 10 and 11 and of 5 and 1,
    // right and bottom the greater of 12 and 13 and of 6 and 2.
    EXPECT_EQ(bands[2], (TRect{10, 1, 13, 6}));
    // An empty band takes the other's rectangle as it is; joining it with the zeroed one would
    // have stretched it to 0, 0.
    EXPECT_EQ(bands[3], (TRect{20, 3, 21, 4}));
    // The area is that of the joined rectangles, 3 * 5 and 1 * 1, not of the pixels first given.
    EXPECT_EQ(forms::raster::Area(bands), 15u + 1u);
}
