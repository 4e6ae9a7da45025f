// The animation frame on the simulated window system: the calls it makes, the pixels it lights
// and what it does on odd screens.
#include "shell/SimProgram.h"
#include "tests/Printers.h"
#include "tools/measuring/AllocationCounter.h"
#include "tools/measuring/LiteralFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>

using forms::TColor;
using forms::TRect;
using forms::host::DrawCall;
using forms::raster::Surface;
using Kind = forms::host::DrawCall::Kind;

namespace {

// A saver started on a screen of that size, `frames` animation ticks after the start.
struct RunningSaver {
    tavik::SimProgram program;
    RunningSaver(int width, int height, int frames)
        : program(tavik::SimRun{width, height, "Tavik.scr /s", true}) {
        program.World().Advance(100 + std::uint64_t(frames) * 20);
    }
    void Frames(int count) { program.World().Advance(std::uint64_t(count) * 20); }
    Surface Screen() { return program.World().Screenshot(); }
};

struct Box {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1; // inclusive
    friend bool operator==(const Box&, const Box&) = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "columns " << b.left << ".." << b.right << ", rows " << b.top << ".." << b.bottom;
}

Box BoundsOf(const Surface& screen, TColor color) {
    Box box;
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x)
            if (screen.Pixel(x, y) == color)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
    return box;
}

int Count(const Surface& screen, TColor color) {
    return int(std::count(screen.Pixels().begin(), screen.Pixels().end(), color));
}

DrawCall Ellipse(TRect at) { return {Kind::Ellipse, at, forms::clSilver, forms::clBlack}; }
DrawCall Line(int x1, int y1, int x2, int y2) {
    return {Kind::Line, {x1, y1, x2, y2}, forms::clSilver, 0};
}

} // namespace

// On flat ground at row 240 the first frame erases the line in black, then draws the line from
// column 0 to column 1024 and the bicycle as the figure's table gives it, around m = 512. The
// step leaves the bicycle where it stood, so its pixels are not erased: its draw lights them
// again.
TEST(Frame, FirstFrameCallsOnFlatGround) {
    RunningSaver saver(1024, 480, 0);
    auto& world = saver.program.World();
    world.RecordDrawing(true);
    saver.Frames(1);
    const auto& calls = world.drawCalls;
    // Flat ground is one straight line: a single segment each pass.
    ASSERT_EQ(calls.size(), 1u + 1 + 8);
    EXPECT_EQ(calls[0], (DrawCall{Kind::Line, {0, 240, 1024, 240}, forms::clBlack, 0}));
    EXPECT_EQ(calls[1], (DrawCall{Kind::Line, {0, 240, 1024, 240}, forms::clWhite, 0}));
    // Its erase, had it moved: the wheels span columns 482..531 and rows 220..238, the
    // handlebar's circle rows 203..212.
    EXPECT_EQ(tavik::BoundsOf(*tavik::BicycleOn(saver.program.Form().Heights, 1024)),
              (TRect{482, 203, 532, 239}));
    const std::vector<DrawCall> bicycle(calls.end() - 8, calls.end());
    EXPECT_EQ(bicycle, (std::vector<DrawCall>{
                           Ellipse({482, 239, 502, 220}), // rear wheel
                           Ellipse({512, 239, 532, 220}), // front wheel
                           Line(492, 230, 505, 220),      // rear hub to the lower joint
                           Line(505, 220, 494, 212),      // to the saddle
                           Line(494, 212, 522, 208),      // to the top of the handlebar
                           Line(522, 208, 513, 220),      // down to the front joint
                           Line(513, 220, 522, 230),      // to the front hub
                           Ellipse({517, 213, 527, 203}), // around the handlebar's top
                       }));
}

// The ground falls by `step` rows per column around the centre column m, from row 240 at m, so
// every column the bicycle reads holds a height of its own and each part of the figure shows
// which column it stands on. The ground is laid 8 columns further right, where the first frame's
// scroll brings it under the bicycle; the second frame's erase pass covers what the first drew.
struct SlopeCase {
    const char* name;
    int width;
    int step;
    std::vector<DrawCall> bicycle; // the draw pass, in the order of the figure's table
    TRect erase;                   // the erase pass's rectangle over the bicycle
};

void PrintTo(const SlopeCase& c, std::ostream* out) { *out << c.name; }

class SlopedGround : public testing::TestWithParam<SlopeCase> {};

TEST_P(SlopedGround, EachPartStandsOnItsOwnColumn) {
    const SlopeCase& c = GetParam();
    RunningSaver saver(c.width, 480, 0);
    TMain& form = saver.program.Form();
    const int m = c.width / 2;
    for (std::size_t x = 0; x < form.Heights.size(); ++x)
        form.Heights[x] = 240 + c.step * std::clamp(int(x) - tavik::kScroll - m, -40, 40);
    auto& world = saver.program.World();
    world.RecordDrawing(true);
    saver.Frames(1);
    ASSERT_GE(world.drawCalls.size(), 8u);
    EXPECT_EQ(std::vector<DrawCall>(world.drawCalls.end() - 8, world.drawCalls.end()), c.bicycle);

    world.drawCalls.clear();
    saver.Frames(1);
    std::vector<DrawCall> rectangles;
    std::copy_if(world.drawCalls.begin(), world.drawCalls.end(), std::back_inserter(rectangles),
                 [](const DrawCall& call) { return call.kind == Kind::Rectangle; });
    EXPECT_EQ(rectangles,
              (std::vector<DrawCall>{{Kind::Rectangle, c.erase, forms::clBlack, forms::clBlack}}));
}

// Heights read at m - 20, m - 18, m - 7, m + 1, m + 8 and m + 10: 180, 186, 219, 243, 264 and
// 270 going downhill, 280, 276, 254, 238, 224 and 220 going uphill.
INSTANTIATE_TEST_SUITE_P(Frame, SlopedGround,
                         testing::Values(SlopeCase{"DownhillEvenWidth",
                                                   640,
                                                   3,
                                                   {
                                                       Ellipse({290, 179, 310, 160}),
                                                       Ellipse({320, 269, 340, 250}),
                                                       Line(300, 170, 313, 199),
                                                       Line(313, 199, 302, 158),
                                                       Line(302, 158, 330, 238),
                                                       Line(330, 238, 321, 223),
                                                       Line(321, 223, 330, 260),
                                                       Ellipse({325, 237, 335, 233}),
                                                   },
                                                   {290, 158, 340, 269}},
                                         SlopeCase{"UphillOddWidth",
                                                   641,
                                                   -2,
                                                   {
                                                       Ellipse({290, 279, 310, 260}),
                                                       Ellipse({320, 219, 340, 200}),
                                                       Line(300, 270, 313, 234),
                                                       Line(313, 234, 302, 248),
                                                       Line(302, 248, 330, 188),
                                                       Line(330, 188, 321, 218),
                                                       Line(321, 218, 330, 210),
                                                       Ellipse({325, 197, 335, 183}),
                                                   },
                                                   {290, 183, 340, 279}}),
                         [](const auto& p) { return std::string(p.param.name); });

struct FlatCase {
    int width;
    Box bicycle; // the silver pixels
};

void PrintTo(const FlatCase& c, std::ostream* out) { *out << c.width << " wide"; }

class FlatGround : public testing::TestWithParam<FlatCase> {};

// Ground at row 240: the wheels' rectangles run from row 220 to 239 (bottom excluded), the small
// circle's from 203 to 213, so silver lies in rows 203..238; the line below stays whole.
TEST_P(FlatGround, BicycleAndLinePixels) {
    RunningSaver saver(GetParam().width, 480, 1);
    Surface screen = saver.Screen();
    EXPECT_EQ(BoundsOf(screen, forms::clSilver), GetParam().bicycle);
    for (int x = 0; x < GetParam().width; ++x)
        ASSERT_EQ(screen.Pixel(x, 240), forms::clWhite) << "column " << x;
    EXPECT_EQ(Count(screen, forms::clWhite), GetParam().width);
    int rest = Count(screen, forms::clBlack) + Count(screen, forms::clSilver) +
               Count(screen, forms::clWhite);
    EXPECT_EQ(rest, GetParam().width * 480) << "only black, white and silver";
}

INSTANTIATE_TEST_SUITE_P(Frame, FlatGround,
                         testing::Values(FlatCase{1024, {482, 203, 531, 238}},
                                         FlatCase{1023, {481, 203, 530, 238}},
                                         FlatCase{40, {0, 203, 39, 238}}));

// The erase pass covers exactly what the previous draw pass lit: a frame drawn on a freshly
// cleared window gives the same picture as one drawn over the previous frame.
TEST(Frame, EraseLeavesNothingOfThePreviousFrame) {
    std::vector<Surface> pictures;
    {
        RunningSaver plain(200, 150, 0);
        for (int frame = 0; frame < 400; ++frame) {
            plain.Frames(1);
            pictures.push_back(plain.Screen());
        }
    }
    RunningSaver repainted(200, 150, 0);
    auto& world = repainted.program.World();
    for (int frame = 0; frame < 400; ++frame) {
        world.Invalidate(repainted.program.Window());
        repainted.Frames(1);
        ASSERT_EQ(repainted.Screen(), pictures[std::size_t(frame)]) << "frame " << frame + 1;
    }
}

TEST(Frame, FirstEraseLeavesTheSurfaceBlack) {
    RunningSaver saver(320, 240, 0);
    auto& world = saver.program.World();
    world.RecordDrawing(true);
    saver.Frames(1);
    // Replaying only the erase pass's calls (all before the first white line) onto the black
    // surface changes nothing.
    Surface surface(320, 240, forms::clBlack);
    std::size_t replayed = 0;
    for (const DrawCall& call : world.drawCalls) {
        if (call.pen == forms::clWhite)
            break;
        ASSERT_EQ(call.pen, forms::clBlack);
        if (call.kind == Kind::Line)
            forms::raster::DrawLine(surface, {call.at.Left, call.at.Top},
                                    {call.at.Right, call.at.Bottom}, call.pen);
        else if (call.kind == Kind::Rectangle)
            forms::raster::DrawRectangle(surface, call.at, call.pen, call.brush);
        else
            forms::raster::DrawEllipse(surface, call.at, call.pen, call.brush);
        ++replayed;
    }
    EXPECT_EQ(replayed, 1u) << "the line: the bicycle stands where it stood";
    EXPECT_EQ(surface, Surface(320, 240, forms::clBlack));
}

struct OddScreen {
    int width;
    int height;
    bool line;    // on screen at all: below 11 rows the bottom margin lies above the top
    bool bicycle; // silver pixels on screen
};

void PrintTo(const OddScreen& s, std::ostream* out) { *out << s.width << "x" << s.height; }

class OddScreens : public testing::TestWithParam<OddScreen> {};

// Narrower than 40 pixels there is no room left of the rear wheel: only the line is drawn.
TEST_P(OddScreens, BicycleOnlyWhenItFits) {
    RunningSaver saver(GetParam().width, GetParam().height, 30);
    Surface screen = saver.Screen();
    EXPECT_EQ(Count(screen, forms::clWhite) > 0, GetParam().line);
    EXPECT_EQ(Count(screen, forms::clSilver) > 0, GetParam().bicycle);
    EXPECT_FALSE(saver.program.Ended());
}

INSTANTIATE_TEST_SUITE_P(
    Frame, OddScreens,
    testing::Values(OddScreen{1, 1, false, false}, OddScreen{39, 300, true, false},
                    OddScreen{40, 300, true, true}, OddScreen{300, 19, true, true},
                    OddScreen{300, 1, true, false}, OddScreen{2, 2000, true, false}));

// --- what one frame presents ---

// The rows one frame may change in columns left..right-1, widened by a row each way for the
// rounding of lines: the landscape's old and new line there (running in from the columns on
// either side), and where the band meets the bicycle's columns, every row from above its
// handlebar, 37 rows over the highest ground under it, down to the lowest ground under it.
struct Rows {
    int top;
    int bottom;
};

Rows RowsAFrameTouches(const tavik::Heights& before, const tavik::Heights& after, int width,
                       int left, int right) {
    int low = INT32_MAX, high = INT32_MIN;
    auto cover = [&](int row) { low = std::min(low, row), high = std::max(high, row); };
    for (int x = std::max(left - 1, 0); x <= std::min(right, width); ++x)
        for (const tavik::Heights* heights : {&before, &after})
            cover((*heights)[std::size_t(x)]);
    const int m = width / 2;
    if (m >= 20 && left <= m + 20 && right > m - 30)
        for (int x = m - 20; x <= m + 10; ++x)
            for (const tavik::Heights* heights : {&before, &after}) {
                cover((*heights)[std::size_t(x)] - 37);
                cover((*heights)[std::size_t(x)]);
            }
    return {low - 1, high + 2};
}

// Each frame presents once, exactly the pixels whose colour it changed on the screen, each once
// and in its new colour, all of them in the rows the landscape and the bicycle touched in their
// column; afterwards the screen shows all that was drawn.
TEST(Frame, PresentsExactlyThePixelsItChanged) {
    constexpr int kWidth = 1024, kHeight = 768;
    RunningSaver saver(kWidth, kHeight, 60);
    auto& world = saver.program.World();
    const TMain& form = saver.program.Form();
    world.recordPresentations = true;
    for (int frame = 0; frame < 100; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const tavik::Heights before = form.Heights;
        const forms::raster::Surface shownBefore = saver.program.Window().shown;
        world.presentations.clear();
        saver.Frames(1);
        ASSERT_EQ(world.presentations.size(), 1u);
        const forms::sim::Presentation& presented = world.presentations[0];
        ASSERT_EQ(presented.window, &saver.program.Window());
        ASSERT_FALSE(presented.whole);

        const forms::raster::Surface& drawn = saver.program.Window().Client();
        std::map<std::uint32_t, forms::TColor> expected;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (shownBefore.Pixel(x, y) != drawn.Pixel(x, y))
                    expected[std::uint32_t(y * kWidth + x)] = drawn.Pixel(x, y);
        std::map<std::uint32_t, forms::TColor> sent;
        for (const forms::raster::PixelChange& change : presented.pixels) {
            ASSERT_TRUE(sent.emplace(change.index, change.color).second)
                << "pixel " << change.index << " sent twice";
            const int x = int(change.index % kWidth), y = int(change.index / kWidth);
            Rows allowed = RowsAFrameTouches(before, form.Heights, kWidth, x, x + 1);
            ASSERT_TRUE(y >= allowed.top && y < allowed.bottom)
                << "pixel " << x << "," << y << " outside rows " << allowed.top << ".."
                << allowed.bottom - 1;
        }
        ASSERT_EQ(sent, expected);
        ASSERT_EQ(saver.program.Window().shown, drawn) << "the screen shows all that was drawn";
    }
}

// A screen that grows past the landscape's spare columns: the landscape grows with it and the
// line reaches the new right edge.
TEST(Frame, LandscapeGrowsWithTheScreen) {
    RunningSaver saver(320, 240, 5);
    saver.program.World().ResizeScreen(500, 300);
    saver.Frames(3);
    const TMain& form = saver.program.Form();
    EXPECT_EQ(form.Width(), 500);
    EXPECT_GE(form.Heights.size(), 521u);
    Surface screen = saver.Screen();
    Box line = BoundsOf(screen, forms::clWhite);
    EXPECT_EQ(line.left, 0);
    EXPECT_EQ(line.right, 499);
    for (std::size_t x = 0; x <= 520; ++x)
        ASSERT_TRUE(form.Heights[x] >= 10 && form.Heights[x] <= 290) << "column " << x;
}

// From the first frame on, a frame allocates nothing. A window that grows past the landscape's
// spare columns has the next frame grow the landscape and its line's corners, once each, and the
// frames after it allocate nothing again.
TEST(Frame, AllocatesNothing) {
    using tavik::measuring::Allocations;
    RunningSaver saver(640, 480, 0);
    std::size_t before = Allocations();
    saver.Frames(50);
    EXPECT_EQ(Allocations() - before, 0u);

    saver.program.World().ResizeScreen(800, 600);
    saver.program.World().Pump(); // the window system's own work, before the next frame
    before = Allocations();
    saver.Frames(1);
    EXPECT_EQ(Allocations() - before, 2u) << "the landscape and its corners";
    EXPECT_EQ(saver.program.Form().Width(), 800);
    before = Allocations();
    saver.Frames(50);
    EXPECT_EQ(Allocations() - before, 0u);
}

// The line rule itself: a chain of LineTo calls that each step one column by the same d lights
// the same pixels as one line over the whole run, in either direction of d.
TEST(LandscapeLine, EqualStepsAreOneStraightLine) {
    for (int d = -60; d <= 60; ++d) {
        for (int n = 1; n <= 24; ++n) {
            int top = std::max(0, -d * n);
            Surface chain(n + 2, std::abs(d) * n + 2, forms::clBlack);
            Surface single = chain;
            for (int i = 0; i < n; ++i)
                forms::raster::DrawLine(chain, {i, top + i * d}, {i + 1, top + (i + 1) * d},
                                        forms::clWhite);
            forms::raster::DrawLine(single, {0, top}, {n, top + n * d}, forms::clWhite);
            ASSERT_EQ(chain, single) << "d " << d << ", " << n << " columns";
        }
    }
}

// On real landscapes, the polyline through the corners and a LineTo to every column light the
// same pixels, frame after frame, on wide, narrow and tiny windows.
TEST(LandscapeLine, CornersLightTheSamePixelsAsEveryColumn) {
    for (auto [width, height] : {std::pair{640, 480}, std::pair{97, 40}, std::pair{1, 30}}) {
        RunningSaver saver(width, height, 0);
        const TMain& form = saver.program.Form();
        std::vector<forms::TPoint> corners(std::size_t(width) + 2);
        for (int frame = 0; frame < 400; ++frame) {
            saver.Frames(1);
            Surface everyColumn(width, height, forms::clBlack);
            forms::TPoint from{0, form.Heights[0]};
            int x = 0;
            do {
                ++x;
                forms::TPoint to{x, form.Heights[std::size_t(x)]};
                forms::raster::DrawLine(everyColumn, from, to, forms::clWhite);
                from = to;
            } while (x < width);
            Surface polyline(width, height, forms::clBlack);
            std::size_t count = tavik::LandscapeCorners(form.Heights, width, corners);
            forms::raster::DrawPolyline(polyline, std::span(corners).first(count), forms::clWhite);
            ASSERT_EQ(polyline, everyColumn) << width << "x" << height << ", frame " << frame;
        }
    }
}

TEST(LandscapeLine, CornersAreWhereTheStepChanges) {
    tavik::Heights heights{5, 5, 5, 6, 7, 8, 8, 2, 2, 2, 2};
    std::vector<forms::TPoint> corners(11);
    std::size_t count = tavik::LandscapeCorners(heights, 10, corners);
    corners.resize(count);
    EXPECT_EQ(corners,
              (std::vector<forms::TPoint>{{0, 5}, {2, 5}, {5, 8}, {6, 8}, {7, 2}, {10, 2}}));
}

// Every width from one column to several blocks of sixteen and a few past, on lines that bend
// often, seldom and never: the corners are exactly the columns where the step changes, in order.
TEST(LandscapeLine, CornersAreTheColumnsWhereTheStepChangesAtAnyWidth) {
    struct Case {
        const char* what;
        int bendEvery; // columns between changes of the step; 0: never
    };
    for (const Case& c : {Case{"every column", 1}, Case{"every third", 3}, Case{"every 17th", 17},
                          Case{"never", 0}}) {
        for (int width = 1; width <= 70; ++width) {
            tavik::Heights heights(std::size_t(width) + 1);
            std::int32_t height = 500, step = 0;
            for (std::size_t x = 0; x < heights.size(); ++x) {
                if (c.bendEvery != 0 && x % std::size_t(c.bendEvery) == 0)
                    step = std::int32_t((x * 7 + 3) % 5) - 2;
                heights[x] = height;
                height += step;
            }
            std::vector<forms::TPoint> expected{{0, heights[0]}};
            for (std::size_t x = 1; x < std::size_t(width); ++x)
                if (heights[x + 1] - heights[x] != heights[x] - heights[x - 1])
                    expected.push_back({int(x), heights[x]});
            expected.push_back({width, heights[std::size_t(width)]});
            std::vector<forms::TPoint> corners(std::size_t(width) + 1);
            corners.resize(tavik::LandscapeCorners(heights, width, corners));
            ASSERT_EQ(corners, expected) << c.what << ", width " << width;
        }
    }
}

// After a step, the corners carried on from the step before are the corners found anew, step
// after step, on widths too narrow to carry any (16 columns and less), just wide enough, and wide;
// on a tall window that bends freely and a low one whose line keeps meeting its margins. A bend
// where the new segment begins needs the slope's walk to reach 200 or more, hence the many steps.
TEST(LandscapeLine, ScrolledCornersAreTheCornersFoundAnew) {
    for (int height : {1000, 30}) {
        for (int width : {1, 16, 17, 18, 25, 97, 640}) {
            tavik::Heights heights(std::size_t(width) + tavik::kSpareColumns, height / 2);
            std::vector<forms::TPoint> corners(heights.size());
            std::size_t count = tavik::LandscapeCorners(heights, width, corners);
            tavik::Random random;
            std::int32_t slope = 0;
            for (int step = 0; step < 3000; ++step) {
                slope = tavik::StepLandscape(heights, slope, width, height,
                                             std::int32_t(random.Draw(41)));
                count = tavik::ScrolledLandscapeCorners(heights, width, corners, count);
                std::vector<forms::TPoint> anew(heights.size());
                anew.resize(tavik::LandscapeCorners(heights, width, anew));
                ASSERT_EQ(std::vector(corners.begin(), corners.begin() + std::ptrdiff_t(count)),
                          anew)
                    << width << "x" << height << ", step " << step + 1;
            }
        }
    }
}

// A display mode has at least one pixel each way: asking for none gives a 1 x 1 screen, on
// which the saver goes on.
TEST(Frame, AScreenOfNoPixelsIsOnePixel) {
    RunningSaver saver(320, 240, 2);
    saver.program.World().ResizeScreen(0, -5);
    saver.Frames(3);
    EXPECT_EQ(saver.program.World().ScreenWidth(), 1);
    EXPECT_EQ(saver.program.World().ScreenHeight(), 1);
    EXPECT_EQ(saver.program.Form().Width(), 1);
    EXPECT_FALSE(saver.program.Ended());
}

// The literal frame the benchmark weighs the saver's against (tools/measuring/LiteralFrame.h)
// draws the same pictures, frame after frame, on a wide and a narrow screen: where the saver
// erases the bicycle by its bounds, and where it leaves a bicycle that stands still as it is.
TEST(Frame, TheLiteralFrameDrawsTheSamePixels) {
    for (auto [width, height] : {std::pair{320, 240}, std::pair{39, 60}}) {
        std::vector<Surface> pictures;
        int framesErasing = 0; // the bicycle by its bounds
        int framesLeaving = 0; // a bicycle that stands still
        {
            RunningSaver saver(width, height, 0);
            auto& world = saver.program.World();
            world.RecordDrawing(true);
            for (int frame = 0; frame < 300; ++frame) {
                world.drawCalls.clear();
                saver.Frames(1);
                pictures.push_back(saver.Screen());
                const bool erased =
                    std::any_of(world.drawCalls.begin(), world.drawCalls.end(),
                                [](const DrawCall& call) { return call.kind == Kind::Rectangle; });
                ++(erased ? framesErasing : framesLeaving);
            }
        }
        if (width >= 40) { // a narrower screen shows no bicycle
            EXPECT_GT(framesErasing, 0);
            EXPECT_GT(framesLeaving, 0);
        }
        RunningSaver literal(width, height, 0);
        tavik::measuring::UseLiteralFrame(literal.program.Form());
        for (int frame = 0; frame < 300; ++frame) {
            literal.Frames(1);
            ASSERT_EQ(literal.Screen(), pictures[std::size_t(frame)])
                << width << "x" << height << ", frame " << frame + 1;
        }
    }
}
