// What a window of the X11 backend that covers the screen shows black: the monitors the host
// gives the black role, and what no monitor shows, never the form's pixels. Each case is a small
// screen drawn a row a string: B black, . not.

// Before Xlib's headers, whose macros (None, Bool) gtest's names would meet.
#include <gtest/gtest.h>

#include "forms/sim/SimWorld.h"
#include "forms/x11/Monitors.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::TRect;

struct BlackCase {
    const char* name;
    std::vector<forms::host::Monitor> monitors;
    std::string saver; // the monitor the saver takes; empty: the primary, else the first
    TRect window;
    TRect image; // where the form's pixels stand
    std::vector<std::string> rows;
};

void PrintTo(const BlackCase& c, std::ostream* out) { *out << c.name; }

forms::host::Monitor At(const char* name, TRect rect, bool primary = false) {
    return {name, rect, 1.0, primary};
}

std::vector<std::string> Drawn(const std::vector<TRect>& black, int width, int height) {
    std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width), '.'));
    for (const TRect& r : black)
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                rows[std::size_t(y)][std::size_t(x)] = 'B';
    return rows;
}

class X11Black : public testing::TestWithParam<BlackCase> {};

TEST_P(X11Black, IsWhatTheRolesAndNoMonitorLeave) {
    const BlackCase& c = GetParam();
    forms::sim::World::Get().Reset(c.monitors, c.saver);
    std::vector<TRect> black = forms::x11::BlackAreas(c.monitors, c.window, c.image);
    forms::sim::World::Get().Close();
    for (const TRect& r : black) {
        EXPECT_FALSE(forms::IsEmpty(r));
        EXPECT_EQ(forms::Intersection(r, c.window), r) << "outside the window";
    }
    EXPECT_EQ(Drawn(black, int(c.rows[0].size()), int(c.rows.size())), c.rows);
}

const BlackCase kCases[] = {
    {"SideBySide",
     {At("A", {0, 0, 4, 2}), At("B", {4, 0, 8, 2})},
     "",
     {0, 0, 8, 2},
     {0, 0, 4, 2},
     {"....BBBB", "....BBBB"}},
    {"SaverOnTheOther",
     {At("A", {0, 0, 4, 2}), At("B", {4, 0, 8, 2})},
     "B",
     {0, 0, 8, 2},
     {4, 0, 8, 2},
     {"BBBB....", "BBBB...."}},
    {"ThreeOneAboveThePrimary",
     {At("A", {0, 0, 3, 1}), At("B", {0, 1, 3, 2}, true), At("C", {0, 2, 3, 3})},
     "",
     {0, 0, 3, 3},
     {0, 1, 3, 2},
     {"BBB", "...", "BBB"}},
    {"WhatNoMonitorShows",
     {At("A", {0, 0, 6, 4}), At("B", {6, 1, 9, 3})},
     "B",
     {0, 0, 9, 4},
     {6, 1, 9, 3},
     {"BBBBBBBBB", "BBBBBB...", "BBBBBB...", "BBBBBBBBB"}},
    {"OverlappingHeads",
     {At("0", {0, 0, 6, 4}), At("1", {0, 0, 4, 2})},
     "1",
     {0, 0, 6, 4},
     {0, 0, 4, 2},
     {"....BB", "....BB", "BBBBBB", "BBBBBB"}},
    {"WindowOnTheSaversMonitorAlone",
     {At("A", {0, 0, 4, 2}), At("B", {4, 0, 8, 2})},
     "A",
     {0, 0, 4, 2},
     {0, 0, 4, 2},
     {"........", "........"}},
    {"WindowOnTheBlackMonitorAlone",
     {At("A", {0, 0, 4, 2}), At("B", {4, 0, 8, 2})},
     "A",
     {4, 0, 8, 2},
     {0, 0, 4, 2},
     {"....BBBB", "....BBBB"}},
};

INSTANTIATE_TEST_SUITE_P(X11, X11Black, testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
