// The damage of a frame: the changed pixels, and the window's columns each as tall as the rows its
// changed pixels span, on tiny fixtures first and then on the saver's frames.
#include "forms/raster/DamageRegion.h"
#include "shell/SimProgram.h"
#include "tests/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using forms::TPoint;
using forms::TRect;
using forms::raster::DamageRegion;
using forms::raster::PixelChange;

namespace {

// Six columns of two pixels each.
constexpr int kWidth = 12, kHeight = 8;
static_assert(DamageRegion::kColumns == 6, "the fixtures count six columns");

struct RegionCase {
    const char* name;
    std::vector<TPoint> changed;
    std::vector<TRect> rects;
    int width = kWidth;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

std::vector<PixelChange> ChangesAt(const std::vector<TPoint>& points, int width = kWidth) {
    std::vector<PixelChange> pixels;
    for (TPoint p : points)
        pixels.push_back({std::uint32_t(p.y * width + p.x), 0});
    return pixels;
}

std::vector<TPoint> Line(TPoint from, int dx, int dy, int count) {
    std::vector<TPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({from.x + i * dx, from.y + i * dy});
    return points;
}

std::vector<TRect> RectsOf(DamageRegion& region) {
    auto rects = region.Rects();
    return {rects.begin(), rects.end()};
}

std::vector<std::uint32_t> Sorted(std::span<const std::uint32_t> pixels) {
    std::vector<std::uint32_t> sorted(pixels.begin(), pixels.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

class Region : public testing::TestWithParam<RegionCase> {};

TEST_P(Region, IsTheColumnsAsTallAsTheirChanges) {
    const RegionCase& c = GetParam();
    DamageRegion region;
    region.Reserve(c.width, kHeight, 64);
    region.Clear();
    std::vector<PixelChange> pixels = ChangesAt(c.changed, c.width);
    region.Add({pixels, false});
    EXPECT_EQ(RectsOf(region), c.rects);
}

// A width the columns do not divide rounds their edges up, so that column x * 6 / width holds x;
// narrower than six, some columns are empty.
INSTANTIATE_TEST_SUITE_P(
    DamageRegion, Region,
    testing::Values(
        RegionCase{"nothing", {}, {}}, RegionCase{"one pixel", {{3, 4}}, {{2, 4, 4, 5}}},
        RegionCase{"a run across columns",
                   Line({1, 2}, 1, 0, 6),
                   {{0, 2, 2, 3}, {2, 2, 4, 3}, {4, 2, 6, 3}, {6, 2, 8, 3}}},
        RegionCase{"a column", Line({5, 1}, 0, 1, 6), {{4, 1, 6, 7}}},
        RegionCase{"a diagonal", Line({0, 0}, 1, 1, 6), {{0, 0, 2, 2}, {2, 2, 4, 4}, {4, 4, 6, 6}}},
        RegionCase{"far apart in one column", {{2, 0}, {3, 7}}, {{2, 0, 4, 8}}},
        RegionCase{"in any order, some twice",
                   {{11, 5}, {0, 3}, {11, 1}, {0, 3}, {10, 6}},
                   {{0, 3, 2, 4}, {10, 1, 12, 7}}},
        RegionCase{
            "a width of ten",
            Line({0, 0}, 1, 0, 10),
            {{0, 0, 2, 1}, {2, 0, 4, 1}, {4, 0, 5, 1}, {5, 0, 7, 1}, {7, 0, 9, 1}, {9, 0, 10, 1}},
            10},
        RegionCase{"a width of three",
                   Line({0, 0}, 1, 0, 3),
                   {{0, 0, 1, 1}, {1, 0, 2, 1}, {2, 0, 3, 1}},
                   3}));

TEST(DamageRegion, WholeIsTheWindowAndEmptyIsNothing) {
    DamageRegion region;
    region.Reserve(kWidth, kHeight, 4);
    EXPECT_TRUE(region.Whole()) << "a new region";
    EXPECT_EQ(RectsOf(region), (std::vector<TRect>{{0, 0, kWidth, kHeight}}));
    EXPECT_EQ(region.Area(), std::uint32_t(kWidth * kHeight));
    region.Clear();
    EXPECT_TRUE(region.Empty());
    EXPECT_TRUE(region.Rects().empty());
}

// The changes join what the region holds, and more of them than its room make the whole window.
TEST(DamageRegion, JoinsChangesAndOverflowsToWhole) {
    DamageRegion region;
    region.Reserve(kWidth, kHeight, 4);
    region.Clear();
    std::vector<PixelChange> first = ChangesAt({{1, 1}, {9, 1}});
    std::vector<PixelChange> later = ChangesAt({{9, 6}});
    region.Add({first, false});
    EXPECT_EQ(RectsOf(region), (std::vector<TRect>{{0, 1, 2, 2}, {8, 1, 10, 2}}));
    region.Add({later, false});
    EXPECT_EQ(Sorted(region.Pixels()), (std::vector<std::uint32_t>{13, 21, 81}));
    EXPECT_EQ(RectsOf(region), (std::vector<TRect>{{0, 1, 2, 2}, {8, 1, 10, 7}}));
    EXPECT_EQ(region.Area(), 2u + 12u);
    std::vector<PixelChange> two = ChangesAt({{5, 5}, {6, 6}});
    region.Add({two, false});
    EXPECT_TRUE(region.Whole()) << "five changes, room for four";
    EXPECT_TRUE(region.Pixels().empty());
    EXPECT_EQ(RectsOf(region), (std::vector<TRect>{{0, 0, kWidth, kHeight}}));
    region.Clear();
    region.Add({first, true});
    EXPECT_TRUE(region.Whole()) << "changes that are the whole window";
}

bool Holds(const TRect& r, TPoint p) {
    return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
}

// The saver's own frames at a large size: every changed pixel lies in one of the rectangles, and
// each rectangle's first and last rows hold a changed pixel, so none is taller than it must be.
TEST(DamageRegion, TheSaversFramesAreDamagedByTightColumns) {
    constexpr int kW = 1920, kH = 1080;
    tavik::SimProgram program({kW, kH, "Tavik.scr /s", false});
    auto& world = program.World();
    world.recordPresentations = true;
    world.Advance(100 + 200 * 20);
    std::size_t frames = 0;
    DamageRegion region;
    region.Reserve(kW, kH, forms::raster::SoftwareWindow::RecordRoomFor(kW, kH));
    for (const auto& presentation : world.presentations) {
        if (presentation.whole)
            continue;
        region.Clear();
        region.Add({presentation.pixels, false});
        ASSERT_FALSE(region.Whole());
        std::vector<TRect> rects = RectsOf(region);
        ASSERT_LE(rects.size(), std::size_t(DamageRegion::kColumns));
        std::vector<bool> topHeld(rects.size()), bottomHeld(rects.size());
        for (const PixelChange& change : presentation.pixels) {
            TPoint p{int(change.index % kW), int(change.index / kW)};
            auto in =
                std::find_if(rects.begin(), rects.end(), [&](auto& r) { return Holds(r, p); });
            ASSERT_NE(in, rects.end()) << "pixel " << p.x << "," << p.y << " of frame " << frames;
            auto r = std::size_t(in - rects.begin());
            topHeld[r] = topHeld[r] || p.y == in->Top;
            bottomHeld[r] = bottomHeld[r] || p.y == in->Bottom - 1;
        }
        for (std::size_t r = 0; r < rects.size(); ++r)
            ASSERT_TRUE(topHeld[r] && bottomHeld[r]) << "rectangle " << r << " of frame " << frames;
        ++frames;
    }
    EXPECT_GE(frames, 190u);
}

} // namespace
