// A window drawing polylines it drew before, where they were or moved, lights the pixels and
// records the changes that drawing each polyline anew does, step by step.
#include "forms/raster/ChangedPixels.h"
#include "forms/raster/Raster.h"
#include "forms/raster/SoftwareWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::TColor;
using forms::TPoint;
using forms::raster::ChangedPixels;
using forms::raster::SoftwareWindow;
using forms::raster::Surface;

constexpr TColor kPaper = 0x563412;
constexpr TColor kPen = 0x0000FF;
constexpr int kWidth = 24;
constexpr int kHeight = 16;

using Polyline = std::vector<TPoint>;

Polyline Moved(const Polyline& points, int dx, int dy) {
    Polyline moved;
    for (TPoint p : points)
        moved.push_back({p.x + dx, p.y + dy});
    return moved;
}

// The landscape's way: everything `by` columns left, the points that reach column 0 or less
// dropped, and a new first point at column 0.
Polyline Scrolled(const Polyline& points, int by, int firstRow) {
    Polyline scrolled{{0, firstRow}};
    for (TPoint p : points)
        if (p.x - by > 0)
            scrolled.push_back({p.x - by, p.y});
    return scrolled;
}

// Back and forth across a surface of that size `times` times, a row lower each time.
Polyline Zigzag(int times, int width, int height) {
    Polyline points;
    for (int i = 0; i < times; ++i)
        points.push_back({i % 2 == 0 ? 0 : width - 1, i % height});
    return points;
}

// A wide, low window, where a polyline of few points (20 lines of 299 pixels) lights more pixels
// than the record holds (4,864), and is kept only up to there.
constexpr int kWideWidth = 300;
constexpr int kWideHeight = 4;

const Polyline kHills{{0, 8}, {3, 2}, {7, 12}, {8, 12}, {12, 3}, {18, 9}, {19, 9}, {23, 1}};
const Polyline kOther{{5, 5}, {9, 14}, {15, 6}};
// Rows long enough to be kept as rows, rightward (two, one of them the first line) and leftward.
const Polyline kRows{{0, 2},  {17, 2}, {18, 7},  {19, 7}, {21, 13},
                     {1, 13}, {3, 10}, {20, 10}, {23, 15}};

struct Step {
    Polyline points;
    TColor color;
};

struct Case {
    std::string name;
    std::vector<Step> steps;
    int width = kWidth;
    int height = kHeight;
};

std::vector<Case> Cases() {
    const Polyline right = Moved(kHills, 2, 1);
    const Polyline pastRight = Moved(kHills, 4, 0);
    const Polyline pastTop = Moved(kHills, 0, -3);
    const Polyline aRowOn = Moved(kHills, -1, 1);
    const Polyline scrolled = Scrolled(kHills, 3, 11);
    const Polyline scrolledTwice = Scrolled(scrolled, 3, 4);
    const Polyline repeats{{2, 2}, {2, 2}, {9, 5}, {9, 5}, {9, 5}, {3, 12}};
    const Polyline line{{1, 1}, {20, 9}};
    const Polyline longZigzag = Zigzag(21, kWideWidth, kWideHeight);
    const Polyline manyPoints = Zigzag(200, kWidth, kHeight);
    return {
        {"drawn again where it was", {{kHills, kPen}, {kHills, kPaper}, {kHills, kPen}}},
        {"scrolled as the landscape scrolls",
         {{kHills, kPen},
          {kHills, kPaper},
          {scrolled, kPen},
          {scrolled, kPaper},
          {scrolledTwice, kPen}}},
        {"moved down and right, and back",
         {{kHills, kPen}, {kHills, kPaper}, {right, kPen}, {right, kPaper}, {kHills, kPen}}},
        {"moved past the right edge, and back",
         {{kHills, kPen}, {pastRight, kPen}, {pastRight, kPaper}, {kHills, kPen}}},
        {"moved past the top edge", {{kHills, kPen}, {pastTop, kPen}, {pastTop, kPaper}}},
        {"moved a row down and a column left", {{kHills, kPen}, {aRowOn, kPen}}},
        {"another polyline between",
         {{kHills, kPen},
          {kOther, kPen},
          {kHills, kPaper},
          {kOther, kPaper},
          {right, kPen},
          {Moved(kOther, 1, 1), kPen}}},
        {"rows drawn again, scrolled and moved",
         {{kRows, kPen},
          {kRows, kPaper},
          {kRows, kPen},
          {Scrolled(kRows, 1, 2), kPen},
          {Moved(Scrolled(kRows, 1, 2), 1, 0), kPaper},
          {Moved(kRows, 0, -1), kPen}}},
        {"points repeated", {{repeats, kPen}, {repeats, kPaper}, {Moved(repeats, 3, 2), kPen}}},
        {"one line", {{line, kPen}, {line, kPaper}, {Moved(line, 1, 1), kPen}}},
        {"more pixels than the record holds",
         {{longZigzag, kPen},
          {longZigzag, kPaper},
          {longZigzag, kPen},
          {Moved(longZigzag, 0, 1), kPaper}},
         kWideWidth,
         kWideHeight},
        {"more points than are kept", {{manyPoints, kPen}, {manyPoints, kPaper}}},
    };
}

::testing::AssertionResult SameChanges(SoftwareWindow& window, ChangedPixels& log, Surface& plain) {
    const auto expected = log.Take(plain);
    const forms::raster::Changes actual = window.TakeChanges();
    if (actual.whole != !expected.has_value())
        return ::testing::AssertionFailure() << "whole " << actual.whole;
    if (!expected)
        return ::testing::AssertionSuccess();
    if (actual.pixels.size() != expected->size())
        return ::testing::AssertionFailure()
               << actual.pixels.size() << " changes, not " << expected->size();
    for (std::size_t i = 0; i < expected->size(); ++i)
        if (actual.pixels[i].index != (*expected)[i].index ||
            actual.pixels[i].color != (*expected)[i].color)
            return ::testing::AssertionFailure() << "change " << i << " differs";
    return ::testing::AssertionSuccess();
}

TEST(RecentPolylines, LightAndRecordWhatDrawingAnewDoes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        SoftwareWindow window;
        window.Resize(c.width, c.height, kPaper);
        window.TakeChanges();
        Surface plain(c.width, c.height, kPaper);
        ChangedPixels log;
        log.Reserve(SoftwareWindow::RecordRoomFor(c.width, c.height));
        plain.AttachLog(&log);
        for (std::size_t step = 0; step < c.steps.size(); ++step) {
            SCOPED_TRACE("step " + std::to_string(step + 1));
            window.DrawPolyline(c.steps[step].points, c.steps[step].color);
            forms::raster::DrawPolyline(plain, c.steps[step].points, c.steps[step].color);
            ASSERT_EQ(window.Client(), plain);
            ASSERT_TRUE(SameChanges(window, log, plain));
        }
    }
}

// A window that changes its size forgets what it drew: the same points on the new size light
// what they light there.
TEST(RecentPolylines, AResizedWindowDrawsAnew) {
    SoftwareWindow window;
    window.Resize(kWidth, kHeight, kPaper);
    window.DrawPolyline(kHills, kPen);
    window.Resize(kWidth - 4, kHeight, kPaper);
    window.DrawPolyline(kHills, kPen);
    window.DrawPolyline(Moved(kHills, -1, 0), kPen);
    window.TakeChanges(); // which clears the window's marks of what changed
    Surface plain(kWidth - 4, kHeight, kPaper);
    forms::raster::DrawPolyline(plain, kHills, kPen);
    forms::raster::DrawPolyline(plain, Moved(kHills, -1, 0), kPen);
    EXPECT_EQ(window.Client(), plain);
}

} // namespace
