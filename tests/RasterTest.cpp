// The simulated raster against pictures GDI drew for the same calls: '.' is untouched paper,
// 'P' the pen and 'b' the brush.
#include "forms/raster/Raster.h"
#include "forms/raster/SoftwareWindow.h"
#include "tools/measuring/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using forms::TColor;
using forms::TPoint;
using forms::TRect;
using forms::raster::Surface;

// The three colours must differ, as Symbol switches on them. Paper and pen also change when their
// red and blue bytes are swapped: 0x563412 would become 0x123456 and show as '?'.
constexpr TColor kPaper = 0x563412;
constexpr TColor kPen = 0x0000FF;
constexpr TColor kBrush = 0x00FF00;

using Picture = std::vector<std::string>;

// No expected picture contains '?', so a pixel of any fourth colour makes the comparison fail and
// shows where it is.
char Symbol(TColor color) {
    switch (color) {
    case kPaper:
        return '.';
    case kPen:
        return 'P';
    case kBrush:
        return 'b';
    default:
        return '?';
    }
}

Picture ToPicture(const Surface& surface) {
    Picture picture;
    for (int y = 0; y < surface.Height(); ++y) {
        std::string row;
        for (int x = 0; x < surface.Width(); ++x)
            row += Symbol(surface.Pixel(x, y));
        picture.push_back(row);
    }
    return picture;
}

// Blank paper the size of the picture.
Surface PaperFor(const Picture& picture) {
    const int height = int(picture.size());
    // The height is tested first because front() on an empty picture is undefined. The width comes
    // from the first row alone, so all rows of a picture must have the same length.
    const int width = height == 0 ? 0 : int(picture.front().size());
    return Surface(width, height, kPaper);
}

::testing::AssertionResult Looks(const Surface& surface, const Picture& expected) {
    const Picture actual = ToPicture(surface);
    if (actual == expected)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "expected | actual\n";
    // Runs to the longer of the two pictures and prints nothing for a missing row, so a difference
    // in height can be seen as well.
    for (std::size_t y = 0; y < std::max(actual.size(), expected.size()); ++y) {
        failure << (y < expected.size() ? expected[y] : "") << " | "
                << (y < actual.size() ? actual[y] : "") << "\n";
    }
    return failure;
}

::testing::AssertionResult SamePixels(const Surface& actual, const Surface& expected) {
    // Compares the surfaces and not their pictures: two different stray colours would both print
    // as '?' and look equal. The pictures are made only to explain a failure.
    if (actual == expected)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "expected | actual\n";
    const Picture left = ToPicture(expected);
    const Picture right = ToPicture(actual);
    for (std::size_t y = 0; y < std::max(left.size(), right.size()); ++y) {
        failure << (y < left.size() ? left[y] : "") << " | " << (y < right.size() ? right[y] : "")
                << "\n";
    }
    return failure;
}

std::string Describe(TPoint from, TPoint to) {
    std::ostringstream text;
    text << "(" << from.x << "," << from.y << ")-(" << to.x << "," << to.y << ")";
    return text.str();
}

// The corners are printed as given, not sorted, so a reversed box can be recognised in a failure
// message.
std::string Describe(TRect r) { return Describe({r.Left, r.Top}, {r.Right, r.Bottom}); }

// The picture also sets the size of the surface, through PaperFor, so blank rows and columns in it
// are part of the case.
struct LineCase {
    TPoint from;
    TPoint to;
    Picture picture;
};

// A line covers its start and stops one pixel short of its end. From (0,0) to (5,2) it lights
// columns 0 to 4, and the end pixel lies inside the surface so that lighting it by mistake would
// show.
TEST(Raster, LinesLightTheStartButNeverTheEnd) {
    const LineCase cases[] = {
        // One line per octant, each with its end pixel inside the surface.
        {{0, 0}, {5, 2}, {"PP.....", "..PP...", "....P..", ".......", "......."}},
        {{0, 0}, {2, 5}, {"P......", "P......", ".P.....", ".P.....", "..P....", "......."}},
        {{5, 0}, {3, 5}, {".....P.", ".....P.", "....P..", "....P..", "...P...", "......."}},
        {{5, 0}, {0, 2}, {"....PP.", "..PP...", ".P.....", "......."}},
        {{5, 5}, {0, 3}, {".......", ".......", ".......", ".P.....", "..PP...", "....PP."}},
        {{5, 5}, {3, 0}, {".......", "...P...", "....P..", "....P..", ".....P.", ".....P."}},
        {{0, 5}, {2, 0}, {".......", "..P....", ".P.....", ".P.....", "P......", "P......"}},
        {{0, 5}, {5, 3}, {".......", ".......", ".......", "....P..", "..PP...", "PP....."}},
        // Along the axes, both ways.
        {{1, 1}, {5, 1}, {".......", ".PPPP..", "......."}},
        {{5, 1}, {1, 1}, {".......", "..PPPP.", "......."}},
        {{1, 0}, {1, 4}, {".P.", ".P.", ".P.", ".P.", "...", "..."}},
        {{1, 5}, {1, 1}, {"...", "...", ".P.", ".P.", ".P.", ".P."}},
        // Exact diagonals.
        {{0, 0}, {4, 4}, {"P.....", ".P....", "..P...", "...P..", "......", "......"}},
        {{5, 5}, {1, 1}, {"......", "......", "..P...", "...P..", "....P.", ".....P"}},
        {{4, 1}, {0, 5}, {"......", "....P.", "...P..", "..P...", ".P....", "......"}},
        // Nothing at all when the ends coincide.
        {{2, 2}, {2, 2}, {".....", ".....", "....."}},
        // Ties go to the smaller minor coordinate whichever way the line runs.
        {{0, 0}, {4, 2}, {"PP...", "..PP.", "....."}},
        {{10, 2}, {6, 0}, {".......P...", "........PP.", "..........P"}},
        // Far outside on both ends: only the visible stretch of the same line.
        {{-1000000, -2}, {1000003, 6}, {"........", "........", "PPPPPPPP", "........"}},
        {{3, 900000}, {5, -900000}, {"....P...", "....P...", "....P...", "....P..."}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(Describe(c.from, c.to));
        Surface surface = PaperFor(c.picture);
        forms::raster::DrawLine(surface, c.from, c.to, kPen);
        EXPECT_TRUE(Looks(surface, c.picture));
    }
}

// The Bresenham loop run step by step from the very start, keeping only visible pixels: what a
// clipped line must light, however far outside it starts.
Surface WalkEveryStep(int width, int height, TPoint from, TPoint to) {
    Surface surface(width, height, kPaper);
    // Widened before subtracting, so that the distance between two far points cannot overflow an
    // int.
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    // An exact diagonal counts as running along y. That makes no difference, because major and
    // minor are then equal and both coordinates move at each step.
    const bool xMajor = std::abs(dx) > std::abs(dy);
    const std::int64_t major = std::abs(xMajor ? dx : dy);
    const std::int64_t minor = std::abs(xMajor ? dy : dx);
    const std::int64_t minorDelta = xMajor ? dy : dx;
    // Settles ties, where error is exactly 0. Going up in the minor direction the line stays,
    // going down it moves at once, so both choose the smaller coordinate. From (0,0) to (4,2)
    // error starts at 0 and the second pixel is (1,0); from (10,2) to (6,0) it also starts at 0
    // and the second pixel is (9,1).
    const int bias = minorDelta < 0 ? 1 : 0;
    std::int64_t x = from.x;
    std::int64_t y = from.y;
    std::int64_t error = 2 * minor - major;
    // Stopping before major leaves the end pixel out, and lights nothing when the two ends
    // coincide.
    for (std::int64_t i = 0; i < major; ++i) {
        // Only the painting depends on being visible. The walk goes on outside the surface, so
        // error arrives at the edge with the value the whole line gives it.
        if (x >= 0 && y >= 0 && x < width && y < height)
            surface.SetPixel(int(x), int(y), kPen);
        const bool minorMoves = error + bias > 0;
        // From (0,0) to (5,2) error runs -1, 3, -3, 1, -5: y moves after the second and the fourth
        // pixel, giving rows 0, 0, 1, 1, 2.
        error += minorMoves ? 2 * minor - 2 * major : 2 * minor;
        if (xMajor) {
            x += dx < 0 ? -1 : 1;
            y += minorMoves ? (dy < 0 ? -1 : 1) : 0;
        } else {
            y += dy < 0 ? -1 : 1;
            x += minorMoves ? (dx < 0 ? -1 : 1) : 0;
        }
    }
    return surface;
}

// The ends lie up to 1.7 million pixels away, where a clipped start rounded even slightly wrong
// would shift the visible steps. The cases run mostly along x, mostly along y and on exact
// diagonals, in both directions.
TEST(Raster, ClippingKeepsExactlyTheVisiblePixelsOfTheWholeLine) {
    const std::array<TPoint, 2> cases[] = {
        {{{-1000001, -666666}, {1000002, 666683}}},
        {{{1000002, 666683}, {-1000001, -666666}}},
        {{{-999999, 411522}, {44, -3}}},
        {{{7, -1345678}, {-5, 1345679}}},
        {{{-1700003, 11}, {1700011, 2}}},
        {{{16, 999993}, {9, -999990}}},
        {{{-1000000, -1000000}, {1000000, 1000000}}},
        {{{-1000000, 1000011}, {1000000, -999989}}},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(Describe(from, to));
        Surface surface(23, 17, kPaper);
        forms::raster::DrawLine(surface, from, to, kPen);
        const Surface expected = WalkEveryStep(23, 17, from, to);
        // Guards the case itself: if the line missed the 23 by 17 surface, two blank surfaces
        // would agree and prove nothing.
        EXPECT_NE(ToPicture(expected), ToPicture(Surface(23, 17, kPaper)));
        EXPECT_TRUE(SamePixels(surface, expected));
    }
}

// Lines whose ends both lie on the surface are walked in runs, by pixel index, without the
// clipping walk: every such line between two pixels of a surface, on its own and on a window that
// records what it changes, lights what the Bresenham loop lights step by step.
TEST(Raster, LinesWithinTheSurfaceLightWhatTheWalkLights) {
    // 81 pixels give 81 * 81 = 6,561 lines, including those that start and end on the same pixel
    // and light nothing.
    constexpr int kSide = 9;
    forms::raster::SoftwareWindow window;
    window.Resize(kSide, kSide, kPaper);
    for (int from = 0; from < kSide * kSide; ++from) {
        for (int to = 0; to < kSide * kSide; ++to) {
            // A pixel number is split into column and row: 20 becomes (2,2).
            const TPoint a{from % kSide, from / kSide}, b{to % kSide, to / kSide};
            SCOPED_TRACE(Describe(a, b));
            const Surface expected = WalkEveryStep(kSide, kSide, a, b);
            Surface plain(kSide, kSide, kPaper);
            forms::raster::DrawLine(plain, a, b, kPen);
            ASSERT_TRUE(SamePixels(plain, expected));
            // One window serves all the lines, so it is painted blank again here. Taking the
            // changes afterwards drops those of the fill, and the line starts with an empty
            // record.
            window.FillRect({0, 0, kSide, kSide}, kPaper);
            window.TakeChanges();
            window.DrawLine(a, b, kPen);
            // Taking the changes clears the window's marks of what changed, so it has to come
            // before the client area is compared.
            window.TakeChanges();
            ASSERT_TRUE(SamePixels(window.Client(), expected));
        }
    }
}

// The expected pixels come from DrawLine, one call per pair of neighbouring points. No point or a
// single point makes no pair and lights nothing, and a repeated point makes a line of no length.
TEST(Raster, PolylineLightsTheSamePixelsAsItsLines) {
    const std::vector<TPoint> chains[] = {
        {},
        {{3, 3}},
        {{0, 0}, {7, 2}, {2, 5}, {0, 0}},
        {{1, 1}, {1, 1}, {6, 4}, {6, 4}, {2, 5}},
        {{-40, -9}, {20, 3}, {-3, 12}, {30, 30}},
    };
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.size());
        Surface polyline(8, 6, kPaper);
        forms::raster::DrawPolyline(polyline, chain, kPen);
        Surface lines(8, 6, kPaper);
        for (std::size_t i = 1; i < chain.size(); ++i)
            forms::raster::DrawLine(lines, chain[i - 1], chain[i], kPen);
        EXPECT_TRUE(SamePixels(polyline, lines));
    }
    // The comparison above would also pass if lines and polylines were wrong in the same way, so
    // one chain is checked against a picture too. It is closed: its last line leaves out (0,0),
    // which the first line has already lit.
    Surface triangle(8, 6, kPaper);
    forms::raster::DrawPolyline(triangle, chains[2], kPen);
    EXPECT_TRUE(
        Looks(triangle, {"PP......", "P.PPPP..", ".P....PP", ".P...PP.", "..PPP...", "..P....."}));
}

// Polylines of one to a dozen points, one of them just off the surface past each of its four
// edges, or none: the points up to the one off it and those after it light what their lines do,
// on a plain surface and on a window that records its changes.
TEST(Raster, PolylineWithAPointOffTheSurfaceLightsWhatItsLinesLight) {
    const struct {
        // The surface has columns 0 to 7 and rows 0 to 5, so each of these points is outside by
        // exactly one pixel.
        const char* where;
        TPoint off;
    } edges[] = {{"left", {-1, 2}}, {"above", {3, -1}}, {"right", {8, 4}}, {"below", {5, 6}}};
    forms::raster::SoftwareWindow window;
    window.Resize(8, 6, kPaper);
    for (std::size_t count = 1; count <= 12; ++count) {
        // Running up to count itself adds the chain with no point off the surface, since no index
        // then equals offAt.
        for (std::size_t offAt = 0; offAt <= count; ++offAt) {
            for (const auto& edge : edges) {
                std::vector<TPoint> chain;
                // The steps give (0,0), (5,3), (2,0), (7,3), (4,0) and so on: always on the
                // surface, and with neighbours that always differ.
                for (std::size_t i = 0; i < count; ++i)
                    chain.push_back(i == offAt ? edge.off : TPoint{int(i * 5 % 8), int(i * 3 % 6)});
                SCOPED_TRACE(std::to_string(count) + " points, off " + edge.where + " at " +
                             std::to_string(offAt));
                Surface lines(8, 6, kPaper);
                for (std::size_t i = 1; i < chain.size(); ++i)
                    forms::raster::DrawLine(lines, chain[i - 1], chain[i], kPen);
                Surface polyline(8, 6, kPaper);
                forms::raster::DrawPolyline(polyline, chain, kPen);
                ASSERT_TRUE(SamePixels(polyline, lines));
                // The window is kept for all the chains, so it must be blank and its record empty
                // before each one. What it may remember of earlier chains must not affect the
                // next.
                window.FillRect({0, 0, 8, 6}, kPaper);
                window.TakeChanges();
                window.DrawPolyline(chain, kPen);
                window.TakeChanges();
                ASSERT_TRUE(SamePixels(window.Client(), lines));
            }
        }
    }
}

// Left and top are inside the box, right and bottom just outside: {0, 0, 8, 5} covers columns 0 to
// 7 and rows 0 to 4.
struct BoxCase {
    TRect corners;
    Picture picture;
};

// The corners may be reversed: {4, 4, 1, 1} is the box from 1 to 3 each way. A box one pixel wide
// or high is a plain pen line, but one of a single pixel draws nothing. Clipping does not move the
// outline: {-2, -1, 3, 3} has its left and top edges off the surface, so brush reaches the corner
// at (0,0).
TEST(Raster, RectangleOutlinesInThePenAndFillsInTheBrush) {
    const BoxCase cases[] = {
        {{1, 1, 1, 3}, {"....", "....", "....", "...."}},
        {{1, 1, 4, 1}, {"....", "....", "....", "...."}},
        {{1, 1, 2, 2}, {"....", "....", "....", "...."}},
        {{1, 1, 2, 3}, {"....", ".P..", ".P..", "...."}},
        {{1, 1, 4, 2}, {"....", ".PPP", "....", "...."}},
        {{1, 1, 3, 3}, {"....", ".PP.", ".PP.", "...."}},
        {{4, 4, 1, 1}, {".....", ".PPP.", ".PbP.", ".PPP.", "....."}},
        {{0, 3, 5, 0}, {"PPPPP", "PbbbP", "PPPPP", "....."}},
        {{-2, -1, 3, 3}, {"bbP..", "bbP..", "PPP..", "....."}},
        {{-100000, 1, 100000, 300}, {".....", "PPPPP", "bbbbb"}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(Describe(c.corners));
        Surface surface = PaperFor(c.picture);
        forms::raster::DrawRectangle(surface, c.corners, kPen, kBrush);
        EXPECT_TRUE(Looks(surface, c.picture));
        // In one colour for both, the same pixels in that colour.
        Picture oneColor = c.picture;
        // Pen and brush become the same letter, so the expected picture for one colour follows
        // from the two-colour one.
        for (std::string& row : oneColor)
            std::replace(row.begin(), row.end(), 'b', 'P');
        Surface same = PaperFor(c.picture);
        forms::raster::DrawRectangle(same, c.corners, kPen, kPen);
        EXPECT_TRUE(Looks(same, oneColor));
    }
}

// The shape is worked out for the whole box and clipped afterwards: {-3, -2, 7, 6} shows only the
// lower right part of an ellipse 10 wide and 8 high. A box two pixels wide or one high is drawn as
// a rectangle, and so a single pixel again draws nothing.
TEST(Raster, EllipsesLightWhatGdiLights) {
    const BoxCase cases[] = {
        {{0, 0, 8, 5}, {"..PPPP..", ".PbbbbP.", "PbbbbbbP", ".PbbbbP.", "..PPPP.."}},
        {{0, 0, 7, 6}, {"..PPP..", ".PbbbP.", "PbbbbbP", "PbbbbbP", ".PbbbP.", "..PPP.."}},
        {{0, 0, 12, 9},
         {"...PPPPPP...", "..PbbbbbbP..", ".PbbbbbbbbP.", "PbbbbbbbbbbP", "PbbbbbbbbbbP",
          "PbbbbbbbbbbP", ".PbbbbbbbbP.", "..PbbbbbbP..", "...PPPPPP..."}},
        {{-3, -2, 7, 6},
         {"bbbbbbP..", "bbbbbbP..", "bbbbbbP..", "bbbbbbP..", "bbbbPP...", "PPPP.....",
          "........."}},
        {{0, 0, 7, 4}, {".PPPPP.", "PbbbbbP", "PbbbbbP", ".PPPPP."}},
        {{0, 0, 13, 4}, {"..PPPPPPPPP..", "PPbbbbbbbbbPP", "PPbbbbbbbbbPP", "..PPPPPPPPP.."}},
        {{0, 0, 5, 16},
         {"..P..", ".PbP.", ".PbP.", "PbbbP", "PbbbP", "PbbbP", "PbbbP", "PbbbP", "PbbbP", "PbbbP",
          "PbbbP", "PbbbP", "PbbbP", ".PbP.", ".PbP.", "..P.."}},
        // Too thin for a curve: the rectangle with the same corners.
        {{1, 1, 3, 5}, {"....", ".PP.", ".PP.", ".PP.", ".PP.", "...."}},
        {{1, 1, 5, 2}, {"......", ".PPPP.", "......"}},
        {{1, 1, 2, 2}, {"...", "...", "..."}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(Describe(c.corners));
        Surface surface = PaperFor(c.picture);
        forms::raster::DrawEllipse(surface, c.corners, kPen, kBrush);
        EXPECT_TRUE(Looks(surface, c.picture));
    }
}

TEST(Raster, EllipseCornersMayComeInAnyOrder) {
    // The last box is two columns wide and takes the rectangle's way, the others are real curves,
    // so both ways meet reversed corners.
    const TRect boxes[] = {{2, 1, 10, 6}, {0, 0, 7, 6}, {3, 2, 16, 13}, {1, 1, 3, 9}};
    for (const TRect& box : boxes) {
        SCOPED_TRACE(Describe(box));
        Surface normal(18, 15, kPaper);
        forms::raster::DrawEllipse(normal, box, kPen, kBrush);
        // Both pairs of corners swapped, then only left and right, then only top and bottom.
        const TRect swaps[] = {{box.Right, box.Bottom, box.Left, box.Top},
                               {box.Right, box.Top, box.Left, box.Bottom},
                               {box.Left, box.Bottom, box.Right, box.Top}};
        for (const TRect& swapped : swaps) {
            Surface surface(18, 15, kPaper);
            forms::raster::DrawEllipse(surface, swapped, kPen, kBrush);
            EXPECT_TRUE(SamePixels(surface, normal));
        }
    }
}

// Painting runs every frame, so the raster must never touch the heap.
TEST(Raster, DrawingAllocatesNothing) {
    Surface surface(64, 48, kPaper);
    const TPoint chain[] = {{-5, 3}, {70, 40}, {2, 47}, {-300000, -2}};
    // Counted after the surface exists, since only the drawing calls are measured. They include
    // clipped and unclipped shapes and a reversed rectangle.
    const std::size_t before = tavik::measuring::Allocations();
    forms::raster::DrawLine(surface, {-2000000, 7}, {2000000, 30}, kPen);
    forms::raster::DrawPolyline(surface, chain, kPen);
    forms::raster::DrawRectangle(surface, {60, 40, 3, 2}, kPen, kBrush);
    forms::raster::DrawEllipse(surface, {-500, -20, 900, 700}, kPen, kBrush);
    forms::raster::DrawEllipse(surface, {5, 5, 50, 44}, kPen, kBrush);
    // Has to be read before the next line, which builds another surface.
    EXPECT_EQ(tavik::measuring::Allocations(), before);
    // Shows that the calls did draw, as calls that did nothing would allocate nothing either.
    EXPECT_NE(surface, Surface(64, 48, kPaper));
}

TEST(Surface, FillsAndCopiesAreClippedToTheSurface) {
    Surface surface(5, 4, kPaper);
    // Covers columns 0 to 2 and rows 1 to 3 once clipped. Unlike DrawRectangle, FillRect does not
    // sort its corners, so the reversed box after it fills nothing.
    surface.FillRect({-2, 1, 3, 9}, kPen);
    surface.FillRect({4, -5, 2, 3}, kPen); // reversed: nothing
    Surface stamp(3, 2, kBrush);
    // The stamp is 3 by 2. At (3,-1) only its lower row shows, in columns 3 and 4 of row 0; at
    // (-2,3) only its top right pixel shows, at (0,3), over the pen laid down before.
    surface.Blit(stamp, 3, -1);
    surface.Blit(stamp, -2, 3);
    EXPECT_TRUE(Looks(surface, {"...bb", "PPP..", "PPP..", "bPP.."}));
}

} // namespace
