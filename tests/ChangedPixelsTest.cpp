// The exact record of changed pixels: every take hands out the pixels that differ, each once.
#include "forms/raster/Raster.h"
#include "forms/raster/SoftwareWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <span>
#include <vector>

namespace {

using forms::TPoint;
using forms::TRect;
using forms::raster::Surface;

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

// One frame of random lines, polylines, rectangles, ellipses and fills, erased and drawn again as
// the saver does, in colours that sometimes match what lies under them.
void DrawRandomFrame(SoftwareWindow& window, std::mt19937& random) {
    std::uniform_int_distribution<int> coordinate(-10, 70);
    const forms::TColor colors[] = {forms::clBlack, forms::clWhite, forms::clSilver};
    std::uniform_int_distribution<int> color(0, 2);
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
}

// Frames of random drawing: every take hands out each changed pixel once, in its new colour, and
// nothing else, whatever happened to it in between (a pixel erased and drawn again in its old
// colour has not changed).
TEST(ChangedPixels, EachTakeHandsOutExactlyThePixelsThatDiffer) {
    std::mt19937 random(11);
    SoftwareWindow window;
    window.Resize(60, 50, forms::clBlack);
    EXPECT_TRUE(window.TakeChanges().whole); // a new window goes whole
    int exact = 0;
    for (int frame = 0; frame < 300; ++frame) {
        Surface before = window.Client();
        DrawRandomFrame(window, random);
        auto changes = window.TakeChanges();
        EXPECT_FALSE(window.HasChanges());
        if (changes.whole) { // more changes than the record has room for: the whole window
            EXPECT_TRUE(changes.pixels.empty());
            continue;
        }
        ++exact;
        ASSERT_EQ(Recorded(changes.pixels), Difference(before, window.Client()))
            << "frame " << frame;
    }
    EXPECT_GE(exact, 250);
}

// The same frames drawn into windows whose changes are read in each way a present reads them:
// one by one they are the list, in its order; counted, its length; and changes no one read are
// gone from the next read, which holds only the changes after them.
TEST(ChangedPixels, ChangesReadOneByOneAreTheListInItsOrder) {
    enum class Read { List, OneByOne, Count, NoneThenList };
    struct Case {
        const char* what;
        Read read;
    };
    for (const Case& c : {Case{"one by one", Read::OneByOne}, Case{"counted", Read::Count},
                          Case{"unread every other frame", Read::NoneThenList}}) {
        std::mt19937 random(23);
        SoftwareWindow listed, read;
        for (SoftwareWindow* w : {&listed, &read})
            w->Resize(60, 50, forms::clBlack);
        int compared = 0;
        for (int frame = 0; frame < 200; ++frame) {
            const std::mt19937 start = random;
            DrawRandomFrame(listed, random);
            random = start;
            DrawRandomFrame(read, random);
            const forms::raster::Changes list = listed.TakeChanges();
            const std::vector<PixelChange> expected(list.pixels.begin(), list.pixels.end());
            forms::raster::UnreadChanges changes = read.ChangesToPresent();
            EXPECT_FALSE(read.HasChanges()) << c.what;
            ASSERT_EQ(changes.Whole(), list.whole) << c.what << ", frame " << frame;
            ASSERT_GE(changes.MostPixels(), expected.size()) << c.what << ", frame " << frame;
            if (c.read == Read::NoneThenList && frame % 2 == 0)
                continue; // dropped unread; the next take of `listed` was made and thrown away
            std::vector<PixelChange> got;
            std::uint32_t count = 0;
            switch (c.read) {
            case Read::OneByOne:
                changes.Each([&](std::uint32_t index, forms::TColor color) {
                    got.push_back({index, color});
                });
                break;
            case Read::Count:
                count = changes.Count(60, 50);
                got.assign(changes.List().pixels.begin(), changes.List().pixels.end());
                EXPECT_EQ(count, list.whole ? 3000u : expected.size()) << c.what;
                break;
            default:
                got.assign(changes.List().pixels.begin(), changes.List().pixels.end());
                break;
            }
            ASSERT_EQ(got.size(), expected.size()) << c.what << ", frame " << frame;
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i].index, expected[i].index) << c.what << ", frame " << frame;
                ASSERT_EQ(got[i].color, expected[i].color) << c.what << ", frame " << frame;
            }
            compared += list.whole ? 0 : 1;
        }
        EXPECT_GE(compared, c.read == Read::NoneThenList ? 80 : 160) << c.what;
    }
}

// A rectangle its caller marks as changed, clipped to the window, is handed out pixel by pixel
// beside what the raster drew, each pixel once.
TEST(ChangedPixels, AMarkedRectangleGoesAsItsPixels) {
    SoftwareWindow window;
    window.Resize(200, 100, forms::clBlack);
    window.TakeChanges();
    window.DrawLine({0, 0}, {3, 0}, forms::clWhite);
    window.MutableClient().SetPixel(199, 99, forms::clWhite);
    window.MarkChanged({1, 0, 3, 1});
    window.MarkChanged({198, 98, 300, 300});
    auto changes = window.TakeChanges();
    ASSERT_FALSE(changes.whole);
    std::vector<std::uint32_t> indices;
    for (const auto& change : changes.pixels)
        indices.push_back(change.index);
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 98 * 200 + 198, 98 * 200 + 199,
                                                   99 * 200 + 198, 99 * 200 + 199}));
}

// What cannot be recorded pixel by pixel makes the next take hand out the whole window, and the
// take after that is exact again.
TEST(ChangedPixels, WhatCannotBeRecordedGoesAsTheWholeWindow) {
    struct Case {
        const char* what;
        void (*change)(SoftwareWindow&);
    } cases[] = {
        {"a fill larger than the record's room",
         [](SoftwareWindow& w) {
             w.FillRect({0, 0, 200, 100}, forms::clWhite);
         }},
        {"a change marked by its caller past the record's room",
         [](SoftwareWindow& w) {
             w.MutableClient().SetPixel(3, 4, forms::clWhite);
             w.MarkChanged({0, 0, 200, 100});
         }},
        {"a new size", [](SoftwareWindow& w) { w.Resize(200, 100, forms::clBlack); }},
    };
    for (const Case& c : cases) {
        SoftwareWindow window;
        window.Resize(200, 100, forms::clBlack);
        window.TakeChanges();
        window.DrawLine({0, 0}, {5, 0}, forms::clWhite);
        c.change(window);
        auto changes = window.TakeChanges();
        EXPECT_TRUE(changes.whole) << c.what;
        EXPECT_TRUE(changes.pixels.empty()) << c.what;

        window.DrawLine({0, 9}, {3, 9}, forms::clSilver); // pixels 9 * 200 + 0..2
        auto next = window.TakeChanges();
        ASSERT_FALSE(next.whole) << c.what;
        EXPECT_EQ(Recorded(next.pixels),
                  (std::map<std::uint32_t, forms::TColor>{
                      {1800, forms::clSilver}, {1801, forms::clSilver}, {1802, forms::clSilver}}))
            << c.what;
    }
}

} // namespace
