// Damage grown to whole units of a buffer shown at a scale: each case a buffer, the units it is
// shown as, a damaged rectangle and the rectangle that goes to the compositor, whose edges map
// onto whole units.
#include "forms/raster/UnitGrid.h"

#include <gtest/gtest.h>

namespace {

using forms::TRect;

struct GridCase {
    const char* what;
    int width, height, unitsAcross, unitsDown;
    TRect damaged, sent;
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.what; }

class UnitGrid : public testing::TestWithParam<GridCase> {};

TEST_P(UnitGrid, EdgesFallOnWholeUnits) {
    const GridCase& c = GetParam();
    TRect sent =
        forms::raster::OnWholeUnits(c.damaged, c.width, c.height, c.unitsAcross, c.unitsDown);
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(sent.Left * c.unitsAcross % c.width, 0);
    EXPECT_EQ(sent.Right * c.unitsAcross % c.width, 0);
    EXPECT_EQ(sent.Top * c.unitsDown % c.height, 0);
    EXPECT_EQ(sent.Bottom * c.unitsDown % c.height, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, UnitGrid,
    testing::Values(
        // The last of six columns at 1.5 began at buffer pixel 1600, a third into unit 1066.
        GridCase{"1.5, the last column",
                 1920,
                 1200,
                 1280,
                 800,
                 {1600, 600, 1920, 1136},
                 {1599, 600, 1920, 1137}},
        GridCase{"1.5, one pixel", 1920, 1200, 1280, 800, {4, 4, 5, 5}, {3, 3, 6, 6}},
        GridCase{"1.25", 1600, 1000, 1280, 800, {1333, 1, 1334, 2}, {1330, 0, 1335, 5}},
        GridCase{"1.75", 2240, 1400, 1280, 800, {10, 10, 20, 20}, {7, 7, 21, 21}},
        GridCase{"2", 2560, 1600, 1280, 800, {3, 3, 5, 5}, {2, 2, 6, 6}},
        GridCase{"1", 1280, 800, 1280, 800, {3, 3, 5, 5}, {3, 3, 5, 5}},
        GridCase{"already on whole units", 1920, 1200, 1280, 800, {3, 6, 9, 12}, {3, 6, 9, 12}},
        GridCase{
            "the whole buffer", 1600, 1000, 1280, 800, {0, 0, 1600, 1000}, {0, 0, 1600, 1000}}));

// A surface whose size in units is not known yet is damaged as it is.
TEST(UnitGrid, NoUnitsLeaveTheRectangle) {
    EXPECT_EQ(forms::raster::OnWholeUnits({3, 4, 5, 6}, 1920, 1200, 0, 0), (TRect{3, 4, 5, 6}));
}

} // namespace
