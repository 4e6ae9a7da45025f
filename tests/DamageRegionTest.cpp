// The damage of a frame: the changed pixels each once, and rectangles around them that cover each
// at most twice what changed inside it, on tiny fixtures first and then on the saver's frames.
#include "forms/raster/DamageRegion.h"
#include "tests/Printers.h"
#include "tests/SaverFrames.h"

#include <gtest/gtest.h>

#include <vector>

using forms::TPoint;
using forms::TRect;
using forms::raster::DamageRegion;
using forms::raster::PixelChange;

namespace {

struct RegionCase {
    const char* name;
    std::vector<TPoint> changed;
    std::vector<TRect> rects;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

constexpr int kWidth = 16, kHeight = 12;

std::vector<PixelChange> ChangesAt(const std::vector<TPoint>& points, int width = kWidth) {
    std::vector<PixelChange> pixels;
    for (TPoint p : points)
        pixels.push_back({std::uint32_t(p.y * width + p.x), 0});
    return pixels;
}

// The changes at points in a window of that size, with room for as many pixels and rectangles.
DamageRegion RegionOf(const std::vector<TPoint>& points, int width = kWidth, int height = kHeight,
                      std::size_t room = 64) {
    DamageRegion region;
    region.Reserve(width, height, room, room);
    region.Clear();
    std::vector<PixelChange> pixels = ChangesAt(points, width);
    region.Add({pixels, false});
    return region;
}

std::vector<TPoint> Line(TPoint from, int dx, int dy, int count) {
    std::vector<TPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({from.x + i * dx, from.y + i * dy});
    return points;
}

std::vector<TPoint> Block(TRect rect) {
    std::vector<TPoint> points;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            points.push_back({x, y});
    return points;
}

std::vector<TPoint> Joined(std::vector<TPoint> a, const std::vector<TPoint>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint32_t> Sorted(std::span<const std::uint32_t> pixels) {
    std::vector<std::uint32_t> sorted(pixels.begin(), pixels.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

class Region : public testing::TestWithParam<RegionCase> {};

TEST_P(Region, CoversTheChangesInRectanglesAtMostTwiceTheirSize) {
    DamageRegion region = RegionOf(GetParam().changed);
    auto rects = region.Rects();
    EXPECT_EQ(std::vector<TRect>(rects.begin(), rects.end()), GetParam().rects);
}

// A staircase's steps join two by two (two rows of a run and the next are twice their pixels);
// a 45-degree line becomes 2 x 2 squares.
INSTANTIATE_TEST_SUITE_P(
    DamageRegion, Region,
    testing::Values(
        RegionCase{"nothing", {}, {}}, RegionCase{"one pixel", {{3, 4}}, {{3, 4, 4, 5}}},
        RegionCase{"a run", Line({2, 1}, 1, 0, 5), {{2, 1, 7, 2}}},
        RegionCase{
            "a shallow staircase",
            Joined(Joined(Line({0, 0}, 1, 0, 4), Line({4, 1}, 1, 0, 4)), Line({8, 2}, 1, 0, 4)),
            {{0, 0, 8, 2}, {8, 2, 12, 3}}},
        RegionCase{"a column", Line({3, 0}, 0, 1, 10), {{3, 0, 4, 10}}},
        RegionCase{"a diagonal", Line({0, 0}, 1, 1, 6), {{0, 0, 2, 2}, {2, 2, 4, 4}, {4, 4, 6, 6}}},
        RegionCase{"two apart on a row", {{1, 5}, {12, 5}}, {{1, 5, 2, 6}, {12, 5, 13, 6}}},
        RegionCase{"a block, given in any order",
                   {{5, 5}, {4, 4}, {5, 4}, {4, 5}, {4, 4}, {5, 5}},
                   {{4, 4, 6, 6}}},
        RegionCase{"a block beside a column",
                   Joined(Block({0, 0, 4, 4}), Line({10, 0}, 0, 1, 4)),
                   {{0, 0, 4, 4}, {10, 0, 11, 4}}},
        RegionCase{"a gap of a row splits a column",
                   Joined(Line({2, 0}, 0, 1, 3), Line({2, 4}, 0, 1, 3)),
                   {{2, 0, 3, 3}, {2, 4, 3, 7}}}));

TEST(DamageRegion, WholeIsTheWindowAndEmptyIsNothing) {
    DamageRegion region;
    region.Reserve(kWidth, kHeight, 4, 4);
    EXPECT_TRUE(region.Whole()) << "a new region";
    EXPECT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(region.Rects()[0], (TRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(region.Area(), std::uint32_t(kWidth * kHeight));
    region.Clear();
    EXPECT_TRUE(region.Empty());
    EXPECT_TRUE(region.Rects().empty());
}

// More changes, or more rectangles, than the room: the whole window. Pixels added twice, or from
// another region, are in the rectangles once.
TEST(DamageRegion, JoinsChangesOnceAndOverflowsToWhole) {
    DamageRegion region;
    region.Reserve(kWidth, kHeight, 4, 1);
    region.Clear();
    std::vector<PixelChange> first = ChangesAt({{1, 1}, {2, 1}});
    std::vector<PixelChange> again = ChangesAt({{2, 1}});
    region.Add({first, false});
    region.Add({again, false});
    EXPECT_EQ(Sorted(region.Pixels()), (std::vector<std::uint32_t>{17, 18, 18}));
    EXPECT_EQ(region.Rects().size(), 1u);
    EXPECT_EQ(Sorted(region.Pixels()), (std::vector<std::uint32_t>{17, 18})) << "once each";
    std::vector<PixelChange> apart = ChangesAt({{9, 9}});
    region.Add({apart, false});
    EXPECT_EQ(region.Rects()[0], (TRect{0, 0, kWidth, kHeight})) << "two rectangles, room for one";
    EXPECT_FALSE(region.Whole()) << "asking for the rectangles changes nothing";
    EXPECT_EQ(Sorted(region.Pixels()), (std::vector<std::uint32_t>{17, 18, 153}));

    DamageRegion other;
    other.Reserve(kWidth, kHeight, 4, 4);
    other.Clear();
    DamageRegion two; // pixels alone, as a buffer's record of what it missed keeps them
    two.Reserve(kWidth, kHeight, 4, 0);
    two.Clear();
    two.Add({first, false});
    EXPECT_EQ(two.Pixels().size(), 2u);
    EXPECT_FALSE(two.Whole());
    other.Add(two);
    EXPECT_EQ(other.Pixels().size(), 2u);
    std::vector<PixelChange> three = ChangesAt({{5, 5}, {6, 6}, {7, 7}});
    other.Add({three, false});
    EXPECT_TRUE(other.Whole());
    EXPECT_TRUE(other.Pixels().empty());
}

// A long diagonal would take a 2 x 2 square for every two pixels: past the budget, its squares
// grow to 4 x 4, four times their pixels.
TEST(DamageRegion, ALongDiagonalStaysWithinTheBudget) {
    DamageRegion region = RegionOf(Line({0, 0}, 1, 1, 200), 256, 256, 512);
    auto rects = region.Rects();
    ASSERT_EQ(rects.size(), 50u);
    for (std::size_t r = 0; r < rects.size(); ++r) {
        int at = int(r) * 4;
        ASSERT_EQ(rects[r], (TRect{at, at, at + 4, at + 4}));
    }
}

// Scattered pixels, more than the budget of rectangles at any ratio: the one around them all.
TEST(DamageRegion, ScatteredPixelsPastTheBudgetAreOneRectangle) {
    DamageRegion region = RegionOf(Line({5, 1}, 1, 10, 100), 1024, 1024, 512);
    auto rects = region.Rects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (TRect{5, 1, 105, 992}));
}

// The saver's own frames at a large size: every changed pixel lies in one of the budget's
// rectangles, which cover far fewer pixels than sixteen bands of columns would.
TEST(DamageRegion, TheSaversFramesAreDamagedWithinTheBudget) {
    constexpr int kW = 1920, kH = 1080;
    std::size_t frames = 0, area = 0, changed = 0;
    for (const auto& pixels : tavik::test::SaverFrameChanges(kW, kH, 200)) {
        DamageRegion region;
        std::size_t room = forms::raster::SoftwareWindow::RecordRoomFor(kW, kH);
        region.Reserve(kW, kH, room, room);
        region.Clear();
        region.Add({pixels, false});
        ASSERT_FALSE(region.Whole());
        auto rects = region.Rects();
        for (const PixelChange& change : pixels) {
            TPoint p{int(change.index % kW), int(change.index / kW)};
            ASSERT_NE(tavik::test::RectHolding(rects, p), rects.end())
                << "pixel " << p.x << "," << p.y << " of frame " << frames;
        }
        ASSERT_LE(rects.size(), DamageRegion::kMostRects) << "frame " << frames;
        area += region.Area();
        changed += pixels.size();
        ++frames;
    }
    EXPECT_GE(frames, 190u);
    EXPECT_LE(area, 16 * changed) << "sixteen bands of columns damage some 35 times what changed";
}

} // namespace
