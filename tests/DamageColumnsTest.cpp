// The damage for a compositor that keeps few rectangles: the window's columns, each as tall as the
// rows its changed pixels span, on tiny fixtures first and then on the saver's frames.
#include "forms/raster/DamageColumns.h"
#include "tests/Printers.h"
#include "tests/SaverFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using forms::TPoint;
using forms::TRect;
using forms::raster::ColumnsAround;
using forms::raster::DamageColumns;
using forms::raster::PixelChange;

namespace {

// Six columns of two pixels each.
constexpr int kWidth = 12, kHeight = 8;
static_assert(forms::raster::kDamageColumns == 6, "the fixtures count six columns");

struct ColumnsCase {
    const char* name;
    std::vector<TPoint> changed;
    std::vector<TRect> columns;
    int width = kWidth;
};

void PrintTo(const ColumnsCase& c, std::ostream* out) { *out << c.name; }

std::vector<TPoint> Line(TPoint from, int dx, int dy, int count) {
    std::vector<TPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({from.x + i * dx, from.y + i * dy});
    return points;
}

std::vector<TRect> ColumnsOf(const std::vector<std::uint32_t>& pixels, int width, int height) {
    DamageColumns columns;
    std::size_t count = ColumnsAround(pixels, width, height, columns);
    return {columns.begin(), columns.begin() + std::ptrdiff_t(count)};
}

class Columns : public testing::TestWithParam<ColumnsCase> {};

TEST_P(Columns, AreAsTallAsTheirChanges) {
    const ColumnsCase& c = GetParam();
    std::vector<std::uint32_t> pixels;
    for (TPoint p : c.changed)
        pixels.push_back(std::uint32_t(p.y * c.width + p.x));
    EXPECT_EQ(ColumnsOf(pixels, c.width, kHeight), c.columns);
}

// A width the columns do not divide rounds their edges up, so that column x * 6 / width holds x;
// narrower than six, some columns are empty.
INSTANTIATE_TEST_SUITE_P(
    DamageColumns, Columns,
    testing::Values(
        ColumnsCase{"nothing", {}, {}}, ColumnsCase{"one pixel", {{3, 4}}, {{2, 4, 4, 5}}},
        ColumnsCase{"a run across columns",
                    Line({1, 2}, 1, 0, 6),
                    {{0, 2, 2, 3}, {2, 2, 4, 3}, {4, 2, 6, 3}, {6, 2, 8, 3}}},
        ColumnsCase{"a column", Line({5, 1}, 0, 1, 6), {{4, 1, 6, 7}}},
        ColumnsCase{
            "a diagonal", Line({0, 0}, 1, 1, 6), {{0, 0, 2, 2}, {2, 2, 4, 4}, {4, 4, 6, 6}}},
        ColumnsCase{"far apart in one column", {{2, 0}, {3, 7}}, {{2, 0, 4, 8}}},
        ColumnsCase{"in any order, some twice",
                    {{11, 5}, {0, 3}, {11, 1}, {0, 3}, {10, 6}},
                    {{0, 3, 2, 4}, {10, 1, 12, 7}}},
        ColumnsCase{
            "a width of ten",
            Line({0, 0}, 1, 0, 10),
            {{0, 0, 2, 1}, {2, 0, 4, 1}, {4, 0, 5, 1}, {5, 0, 7, 1}, {7, 0, 9, 1}, {9, 0, 10, 1}},
            10},
        ColumnsCase{"a width of three",
                    Line({0, 0}, 1, 0, 3),
                    {{0, 0, 1, 1}, {1, 0, 2, 1}, {2, 0, 3, 1}},
                    3}));

// The saver's own frames at a large size: every changed pixel lies in one of the columns, and each
// column's first and last rows hold a changed pixel, so none is taller than it must be.
TEST(DamageColumns, TheSaversFramesAreDamagedByTightColumns) {
    constexpr int kW = 1920, kH = 1080;
    std::size_t frames = 0;
    for (const auto& changes : tavik::test::SaverFrameChanges(kW, kH, 200)) {
        std::vector<std::uint32_t> pixels;
        for (const PixelChange& change : changes)
            pixels.push_back(change.index);
        std::vector<TRect> columns = ColumnsOf(pixels, kW, kH);
        std::vector<bool> topHeld(columns.size()), bottomHeld(columns.size());
        for (std::uint32_t index : pixels) {
            TPoint p{int(index % kW), int(index / kW)};
            auto in = tavik::test::RectHolding(columns, p);
            ASSERT_NE(in, std::span<const TRect>(columns).end())
                << "pixel " << p.x << "," << p.y << " of frame " << frames;
            auto c = std::size_t(in - std::span<const TRect>(columns).begin());
            topHeld[c] = topHeld[c] || p.y == in->Top;
            bottomHeld[c] = bottomHeld[c] || p.y == in->Bottom - 1;
        }
        for (std::size_t c = 0; c < columns.size(); ++c)
            ASSERT_TRUE(topHeld[c] && bottomHeld[c]) << "column " << c << " of frame " << frames;
        ++frames;
    }
    EXPECT_GE(frames, 190u);
}

} // namespace
