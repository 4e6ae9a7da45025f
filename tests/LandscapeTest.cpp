#include "saver/Landscape.h"

#include <gtest/gtest.h>

using tavik::Heights;
using tavik::Random;
using tavik::StepLandscape;

TEST(Random, FirstDrawsFromSeedZero) {
    Random random;
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(random.Draw(41));
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{0, 1, 35, 8, 11, 27}));
}

TEST(Landscape, UnclampedSlopesFollowTheDraws) {
    Heights heights(640 + 100, 240);
    Random random;
    std::int32_t slope = 0;
    std::vector<std::int32_t> slopes;
    for (int i = 0; i < 3; ++i) {
        slope = StepLandscape(heights, slope, 640, 100000, std::int32_t(random.Draw(41)));
        slopes.push_back(slope);
    }
    EXPECT_EQ(slopes, (std::vector<std::int32_t>{20, 39, 24}));
}

TEST(Landscape, FirstStepOn640x480) {
    Heights heights(740, 240);
    std::int32_t slope = StepLandscape(heights, 0, 640, 480, 0);
    EXPECT_EQ(slope, 20);
    for (int x = 0; x <= 640; ++x)
        ASSERT_EQ(heights[std::size_t(x)], 240) << "column " << x;
    EXPECT_EQ(heights[650], 241);
    // (20 * j) div 200 is 1 for j = 10..19 and 2 for j = 20.
    EXPECT_EQ(heights[660], 252);
}

TEST(Landscape, ScrollMovesEightColumnsLeft) {
    Heights heights(120);
    for (std::size_t i = 0; i < heights.size(); ++i)
        heights[i] = std::int32_t(100 + i);
    StepLandscape(heights, 0, 20, 1000, 20);
    for (int x = 0; x < 20; ++x)
        ASSERT_EQ(heights[std::size_t(x)], 108 + x);
    EXPECT_EQ(heights[20], 127); // the new segment starts level with the column before
}

// Each row: starting slope, draw, window height, starting height, then the expected new columns
// j = 0..20 (relative to column width - 1) and the slope left for the next step.
struct SegmentCase {
    const char* name;
    std::int32_t slope;
    std::int32_t r;
    int height;
    std::int32_t start;
    std::vector<std::int32_t> expected;
    std::int32_t nextSlope;
};

class Segment : public testing::TestWithParam<SegmentCase> {};

TEST_P(Segment, ColumnsAndSlope) {
    const SegmentCase& c = GetParam();
    constexpr int kWidth = 30;
    Heights heights(kWidth + 100, c.start);
    std::int32_t slope = StepLandscape(heights, c.slope, kWidth, c.height, c.r);
    std::vector<std::int32_t> columns(heights.begin() + kWidth, heights.begin() + kWidth + 21);
    EXPECT_EQ(columns, c.expected);
    EXPECT_EQ(slope, c.nextSlope);
}

INSTANTIATE_TEST_SUITE_P(
    Landscape, Segment,
    testing::Values(
        // c = -39: j = 0..5 add nothing (truncation toward zero), j = 6..10 add -1 each.
        SegmentCase{"NegativeSlopeTruncatesTowardZero",
                    -39,
                    20,
                    480,
                    240,
                    {240, 240, 240, 240, 240, 240, 239, 238, 237, 236, 235,
                     233, 231, 229, 227, 225, 222, 219, 216, 213, 210},
                    -39},
        // c = -400 from 30: 30 - 2 = 28, then 24, 18, 10, then 0 clamps to 10 and stays flat.
        SegmentCase{
            "TopMarginClampsAndFlattens",
            -420,
            20,
            480,
            30,
            {30, 28, 24, 18, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
            0},
        // c = 400 from 450 on a 480-high window: the bottom margin is 470.
        SegmentCase{"BottomMarginClampsAndFlattens",
                    380,
                    0,
                    480,
                    450,
                    {450, 452, 456, 462, 470, 470, 470, 470, 470, 470, 470,
                     470, 470, 470, 470, 470, 470, 470, 470, 470, 470},
                    0},
        // c = -200 from 220 lands exactly on the top margin at j = 20, the last column: a line
        // on the margin is not beyond it, so nothing clamps and the slope carries on.
        SegmentCase{"TopMarginReachedNotCrossed",
                    -220,
                    0,
                    480,
                    220,
                    {220, 219, 217, 214, 210, 205, 199, 192, 184, 175, 165,
                     154, 142, 129, 115, 100, 84,  67,  49,  30,  10},
                    -200},
        SegmentCase{"BottomMarginReachedNotCrossed",
                    180,
                    0,
                    480,
                    260,
                    {260, 261, 263, 266, 270, 275, 281, 288, 296, 305, 315,
                     326, 338, 351, 365, 380, 396, 413, 431, 450, 470},
                    200},
        // Below 20 rows the margins cross; the bottom test comes second and wins.
        SegmentCase{"LowWindowTakesTheBottomMargin",
                    0,
                    20,
                    12,
                    6,
                    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
                    0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Landscape, GrowsWithTheWindowAtItsLastHeight) {
    Heights heights(740, 240);
    heights.back() = 250;
    tavik::GrowLandscape(heights, 719); // still room for a step: nothing changes
    EXPECT_EQ(heights.size(), 740u);
    tavik::GrowLandscape(heights, 720);
    ASSERT_EQ(heights.size(), 820u);
    EXPECT_EQ(heights[738], 240);
    EXPECT_EQ(heights[740], 250);
    EXPECT_EQ(heights[819], 250);
}
