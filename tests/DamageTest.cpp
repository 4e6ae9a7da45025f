#include "forms/raster/Damage.h"
#include "forms/raster/Raster.h"
#include "forms/raster/SoftwareWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <span>
#include <vector>

namespace {

using forms::TPoint;
using forms::TRect;
using forms::raster::Damage;
using forms::raster::Surface;

bool Inside(const std::vector<TRect>& rects, int x, int y) {
    for (const TRect& r : rects)
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
            return true;
    return false;
}

// Every pixel a line lights lies in the rectangles its damage hands out, for lines of every
// slope and direction, ends on and off the surface, and band widths that split them anywhere.
TEST(Damage, LinesLieInsideTheirChangedRectangles) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-40, 140);
    for (int bandWidth : {1, 3, 16, 64}) {
        for (int i = 0; i < 2000; ++i) {
            TPoint from{coordinate(random), coordinate(random)};
            TPoint to{coordinate(random), coordinate(random)};
            Surface surface(100, 90);
            forms::raster::DrawLine(surface, from, to, forms::clWhite);
            Damage damage;
            damage.Reset(100, 90, bandWidth);
            damage.AddLine(from, to);
            auto taken = damage.Take();
            std::vector<TRect> rects(taken.begin(), taken.end());
            for (int y = 0; y < 90; ++y) {
                for (int x = 0; x < 100; ++x) {
                    if (surface.Pixel(x, y) == forms::clBlack)
                        continue;
                    ASSERT_TRUE(Inside(rects, x, y))
                        << "band " << bandWidth << " line " << from.x << "," << from.y << " to "
                        << to.x << "," << to.y << " pixel " << x << "," << y;
                }
            }
        }
    }
}

// A gentle line across the surface costs a few rows per band, not a box over its whole height.
TEST(Damage, ALineAcrossTheWidthIsKeptPerBand) {
    Damage damage;
    damage.Reset(64, 100, 16);
    damage.AddLine({0, 10}, {64, 74}); // one row down per column
    auto rects = damage.Take();
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0], (TRect{0, 10, 16, 28}));  // lit: rows 10..25
    EXPECT_EQ(rects[3], (TRect{48, 56, 64, 75})); // lit: rows 58..73
    EXPECT_TRUE(damage.Empty());
    EXPECT_TRUE(damage.Take().empty());
}

// A line erased and drawn again further on (as the landscape moves) costs its old rows and its
// new ones in each band, not the rows between them; a line longer than tall costs exactly the
// rows it lights there.
TEST(Damage, ALineMovedOnKeepsItsOldAndNewRowsApart) {
    Damage damage;
    damage.Reset(64, 100, 8);
    damage.AddLine({0, 10}, {64, 42}); // one row down every other column
    damage.AddLine({0, 50}, {64, 82});
    auto rects = damage.Take();
    ASSERT_EQ(rects.size(), 16u);
    EXPECT_EQ(rects[0], (TRect{0, 10, 8, 14}));
    EXPECT_EQ(rects[1], (TRect{0, 50, 8, 54}));
    EXPECT_EQ(rects[14], (TRect{56, 38, 64, 42}));
    EXPECT_EQ(rects[15], (TRect{56, 78, 64, 82}));
    for (const TRect& r : rects)
        EXPECT_EQ(r.Height(), 4) << testing::PrintToString(r);
}

// A band keeps two spans of rows: a third joins whichever is nearer, and spans that come to
// touch become one.
TEST(Damage, ABandKeepsItsTwoSpansWithTheWidestGap) {
    Damage damage;
    damage.Reset(4, 40, 4);
    damage.AddRect({0, 0, 4, 2});
    damage.AddRect({0, 20, 4, 22});
    damage.AddRect({0, 6, 4, 8}); // 4 rows below the first, 12 above the second
    auto rects = damage.Take();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (TRect{0, 0, 4, 8}));
    EXPECT_EQ(rects[1], (TRect{0, 20, 4, 22}));

    damage.AddRect({0, 0, 4, 2});
    damage.AddRect({0, 4, 4, 6});
    damage.AddRect({0, 2, 4, 4}); // fills the gap
    rects = damage.Take();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (TRect{0, 0, 4, 6}));
}

// Neighbouring bands with the same rows come out as one rectangle; the rest stay apart and never
// overlap; everything is clipped to the surface.
TEST(Damage, RectanglesMergeAcrossBandsAndClip) {
    Damage damage;
    damage.Reset(50, 40, 10);
    damage.AddRect({-5, 2, 25, 6});
    damage.AddRect({42, 30, 99, 99});
    auto rects = damage.Take();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (TRect{0, 2, 30, 6}));
    EXPECT_EQ(rects[1], (TRect{40, 30, 50, 40}));
}

// --- The exact record of changed pixels ---

using forms::raster::PixelChange;
using forms::raster::SoftwareWindow;

// The pixels that differ between two pictures, with their colours in the second, by index.
std::map<std::uint32_t, forms::TColor> Difference(const Surface& before, const Surface& after) {
    std::map<std::uint32_t, forms::TColor> changed;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            if (before.Pixel(x, y) != after.Pixel(x, y))
                changed[std::uint32_t(y * after.Width() + x)] = after.Pixel(x, y);
    return changed;
}

std::map<std::uint32_t, forms::TColor> Recorded(std::span<const PixelChange> changes) {
    std::map<std::uint32_t, forms::TColor> recorded;
    for (const PixelChange& change : changes)
        EXPECT_TRUE(recorded.emplace(change.index, change.color).second)
            << "pixel " << change.index << " handed out twice";
    return recorded;
}

// Frames of random lines, polylines, rectangles, ellipses and fills, erased and drawn again as
// the saver does, in colours that sometimes match what lies under them: every take hands out
// each changed pixel once, in its new colour, and nothing else, whatever happened to it in
// between (a pixel erased and drawn again in its old colour has not changed).
TEST(PixelRecord, EachTakeHandsOutExactlyThePixelsThatDiffer) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-10, 70);
    const forms::TColor colors[] = {forms::clBlack, forms::clWhite, forms::clSilver};
    std::uniform_int_distribution<int> color(0, 2);
    SoftwareWindow window;
    window.RecordPixels();
    window.Resize(60, 50, forms::clBlack);
    EXPECT_FALSE(window.TakeChanges().pixels); // a new window goes whole
    int exact = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Surface before = window.Client();
        auto any = [&] { return TPoint{coordinate(random), coordinate(random)}; };
        auto box = [&] {
            TPoint a = any(), b = any();
            return TRect{a.x, a.y, b.x, b.y};
        };
        for (int call = 0; call < 6; ++call) {
            forms::TColor pen = colors[color(random)], brush = colors[color(random)];
            switch (call % 5) {
            case 0:
                window.DrawLine(any(), any(), pen);
                break;
            case 1: {
                const TPoint points[] = {any(), any(), any(), any()};
                window.DrawPolyline(points, pen);
                window.DrawPolyline(points, forms::clBlack); // the erase pass
                window.DrawPolyline(points, pen);
                break;
            }
            case 2:
                window.DrawRectangle(box(), pen, brush);
                break;
            case 3:
                window.DrawEllipse(box(), pen, brush);
                break;
            default:
                window.FillRect(box(), brush);
                break;
            }
        }
        auto changes = window.TakeChanges();
        EXPECT_FALSE(window.HasChanges());
        if (!changes.pixels) { // more changes than the record has room for: the whole window
            ASSERT_EQ(changes.rects.size(), 1u);
            EXPECT_EQ(changes.rects[0], (TRect{0, 0, 60, 50}));
            continue;
        }
        ++exact;
        EXPECT_TRUE(changes.rects.empty());
        ASSERT_EQ(Recorded(*changes.pixels), Difference(before, window.Client()))
            << "frame " << frame;
    }
    EXPECT_GE(exact, 250);
}

// What cannot be recorded pixel by pixel makes the next take hand out the whole window as one
// rectangle, and the take after that is exact again.
TEST(PixelRecord, WhatCannotBeRecordedGoesAsTheWholeWindow) {
    struct Case {
        const char* what;
        void (*change)(SoftwareWindow&);
    } cases[] = {
        {"a fill larger than the record's room",
         [](SoftwareWindow& w) {
             w.FillRect({0, 0, 200, 100}, forms::clWhite);
         }},
        {"a change marked by its caller",
         [](SoftwareWindow& w) {
             w.MutableClient().SetPixel(3, 4, forms::clWhite);
             w.MarkChanged({3, 4, 4, 5});
         }},
        {"a new size", [](SoftwareWindow& w) { w.Resize(200, 100, forms::clBlack); }},
    };
    for (const Case& c : cases) {
        SoftwareWindow window;
        window.RecordPixels();
        window.Resize(200, 100, forms::clBlack);
        window.TakeChanges();
        window.DrawLine({0, 0}, {5, 0}, forms::clWhite);
        c.change(window);
        auto changes = window.TakeChanges();
        EXPECT_FALSE(changes.pixels) << c.what;
        ASSERT_EQ(changes.rects.size(), 1u) << c.what;
        EXPECT_EQ(changes.rects[0], (TRect{0, 0, 200, 100})) << c.what;

        window.DrawLine({0, 9}, {3, 9}, forms::clSilver); // pixels 9 * 200 + 0..2
        auto next = window.TakeChanges();
        ASSERT_TRUE(next.pixels) << c.what;
        EXPECT_EQ(Recorded(*next.pixels),
                  (std::map<std::uint32_t, forms::TColor>{
                      {1800, forms::clSilver}, {1801, forms::clSilver}, {1802, forms::clSilver}}))
            << c.what;
    }
}

} // namespace
