// The monitor policy every backend follows, on a simulated screen of several monitors: the saver
// takes the monitor named, else the primary, else the first; every other monitor is black; input
// on any of them ends it; a window is centred on the saver's monitor; and the saver ends when its
// monitor goes.
#include "forms/Forms.h"
#include "shell/SimProgram.h"
#include "tests/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using forms::TRect;
using forms::host::Monitor;
using forms::raster::Surface;
using forms::sim::World;
using tavik::SimProgram;
using tavik::SimRun;

namespace {

constexpr std::uint64_t kFrame = 20;
constexpr int kFrames = 30;

struct Layout {
    std::string what;
    std::vector<Monitor> monitors;
    std::string output; // as --output names it
    std::size_t saver;  // the monitor the saver takes
};

Monitor Named(std::string name, TRect rect, bool primary = false) {
    return {std::move(name), rect, 1.0, primary};
}

std::ostream& operator<<(std::ostream& out, const Layout& layout) { return out << layout.what; }

// The screen's pixels inside rect, in screen coordinates.
Surface Region(const World& world, TRect rect) {
    const Surface screen = world.Screenshot();
    const TRect corner = world.ScreenRect();
    Surface region(rect.Width(), rect.Height());
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x)
            region.SetPixel(x, y,
                            screen.Pixel(rect.Left - corner.Left + x, rect.Top - corner.Top + y));
    return region;
}

bool AllBlack(const Surface& surface) {
    for (forms::TColor pixel : surface.Pixels())
        if (pixel != forms::clBlack)
            return false;
    return true;
}

// What the saver shows after that many frames on a screen of one monitor of that size.
Surface AloneOn(int width, int height) {
    SimProgram program({width, height, "Tavik.scr /s", false});
    program.World().Advance(100 + kFrames * kFrame);
    return program.Window().shown;
}

SimRun SaverOn(const Layout& layout) {
    SimRun run;
    run.taskbar = false;
    run.monitors = layout.monitors;
    run.output = layout.output;
    return run;
}

const Layout kLayouts[] = {
    {"side by side, no primary: the first",
     {Named("A", {0, 0, 640, 480}), Named("B", {640, 0, 1280, 480})},
     "",
     0},
    {"side by side, the second primary",
     {Named("A", {0, 0, 640, 480}), Named("B", {640, 0, 1280, 480}, true)},
     "",
     1},
    {"the first named over the primary",
     {Named("A", {0, 0, 640, 480}), Named("B", {640, 0, 1280, 480}, true)},
     "A",
     0},
    {"of different sizes with an offset",
     {Named("A", {0, 0, 640, 480}), Named("B", {640, 100, 1040, 400})},
     "B",
     1},
    {"one above the other",
     {Named("A", {0, 0, 320, 200}, true), Named("B", {0, 200, 320, 440})},
     "",
     0},
    // On Windows the primary's corner is 0,0 and the system lists it anywhere among the others.
    {"Windows: the primary second, a monitor left of it",
     {Named("\\\\.\\DISPLAY2", {-400, 0, 0, 300}),
      Named("\\\\.\\DISPLAY1", {0, 0, 640, 480}, true)},
     "",
     1},
    {"Windows: a monitor above the primary",
     {Named("\\\\.\\DISPLAY1", {0, 0, 640, 480}, true),
      Named("\\\\.\\DISPLAY2", {0, -300, 400, 0})},
     "",
     0},
    {"Windows: three, the primary in the middle",
     {Named("L", {-320, 40, 0, 280}), Named("P", {0, 0, 480, 360}, true),
      Named("R", {480, -100, 800, 140})},
     "",
     1},
    {"three, the middle one named",
     {Named("A", {0, 0, 200, 150}), Named("B", {200, 0, 520, 240}), Named("C", {520, 0, 720, 150})},
     "B",
     1},
};

class OnMonitors : public testing::TestWithParam<Layout> {};

// The saver's monitor shows exactly what a screen of its size alone shows; the others are black.
TEST_P(OnMonitors, SaverOnItsMonitorAndBlackOnTheOthers) {
    const Layout& layout = GetParam();
    const TRect own = layout.monitors[layout.saver].rect;
    Surface expected = AloneOn(own.Width(), own.Height());

    SimProgram program(SaverOn(layout));
    World& world = program.World();
    world.Advance(100 + kFrames * kFrame);
    ASSERT_TRUE(program.Form().Running);
    EXPECT_EQ(program.Window().rect, own);
    EXPECT_EQ(program.Form().Width(), own.Width());
    EXPECT_EQ(program.Form().Height(), own.Height());
    EXPECT_EQ(Region(world, own), expected);
    for (std::size_t i = 0; i < layout.monitors.size(); ++i) {
        const Monitor& other = layout.monitors[i];
        EXPECT_TRUE(i == layout.saver || AllBlack(Region(world, other.rect)))
            << other.name << " is not black";
    }
}

// A click or a move on any monitor ends it, the saver's own as much as the others.
TEST_P(OnMonitors, InputOnEveryMonitorEndsIt) {
    const Layout& layout = GetParam();
    for (const Monitor& monitor : layout.monitors) {
        for (bool click : {false, true}) {
            SCOPED_TRACE(monitor.name + (click ? ": a click" : ": a move"));
            SimProgram program(SaverOn(layout));
            World& world = program.World();
            TRect at = monitor.rect;
            // Before the saver starts the pointer may stand anywhere: there, it clicks.
            if (click)
                world.MovePointer(at.Left + 1, at.Top + 1);
            world.Advance(100 + 3 * kFrame);
            ASSERT_TRUE(program.Form().Running);
            if (click)
                world.PressButton(forms::sim::Button::Left);
            else
                world.MovePointer(at.Left + 1, at.Top + 1);
            world.Advance(kFrame);
            EXPECT_TRUE(program.Ended());
        }
    }
}

// The start-up window stands in the middle of the saver's monitor.
TEST_P(OnMonitors, StartupWindowIsCentredOnTheSaversMonitor) {
    const Layout& layout = GetParam();
    SimRun run = SaverOn(layout);
    run.commandLine = "Tavik.scr";
    SimProgram program(run);
    const TRect own = layout.monitors[layout.saver].rect;
    const TRect window = program.Window().rect;
    EXPECT_EQ(window.Left, own.Left + (own.Width() - window.Width()) / 2);
    EXPECT_EQ(window.Top, own.Top + (own.Height() - window.Height()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Monitors, OnMonitors, testing::ValuesIn(kLayouts));

// The policy itself, the same for every window system: a role per monitor, S the saver's, B black.
struct PolicyCase {
    std::string what;
    std::vector<Monitor> monitors;
    std::string chosen;
    std::string roles;
};

std::ostream& operator<<(std::ostream& out, const PolicyCase& c) { return out << c.what; }

const PolicyCase kPolicyCases[] = {
    {"no monitor", {}, "", ""},
    {"one primary", {Named("A", {0, 0, 640, 480}, true)}, "", "S"},
    {"one, not primary", {Named("A", {0, 0, 640, 480})}, "", "S"},
    {"no primary: the first",
     {Named("A", {0, 0, 640, 480}), Named("B", {640, 0, 1280, 480})},
     "",
     "SB"},
    {"the second primary",
     {Named("A", {-640, 0, 0, 480}), Named("B", {0, 0, 800, 600}, true)},
     "",
     "BS"},
    {"the primary in the middle",
     {Named("A", {-640, 0, 0, 480}), Named("B", {0, 0, 800, 600}, true),
      Named("C", {0, -300, 400, 0})},
     "",
     "BSB"},
    {"named over the primary",
     {Named("A", {0, 0, 640, 480}, true), Named("B", {640, 0, 1280, 480})},
     "B",
     "BS"},
    {"a name no monitor has: none is the saver's",
     {Named("A", {0, 0, 640, 480}, true), Named("B", {640, 0, 1280, 480})},
     "C",
     "BB"},
};

class Policy : public testing::TestWithParam<PolicyCase> {};

TEST_P(Policy, GivesEachMonitorItsRole) {
    const PolicyCase& c = GetParam();
    std::string roles;
    for (std::size_t i = 0; i < c.monitors.size(); ++i)
        roles += forms::RoleOf(c.monitors, i, c.chosen) == forms::MonitorRole::Saver ? 'S' : 'B';
    EXPECT_EQ(roles, c.roles);
    std::size_t saver = c.roles.find('S');
    EXPECT_EQ(forms::SaverMonitorIndex(c.monitors, c.chosen),
              saver == std::string::npos ? c.monitors.size() : saver);
}

INSTANTIATE_TEST_SUITE_P(Monitors, Policy, testing::ValuesIn(kPolicyCases));

// As on Windows: a monitor plugged in left of the primary, at negative coordinates, while the
// saver runs, is black at once and takes input; the primary taking a new size takes the saver's
// picture with it.
TEST(Monitors, AMonitorAddedLeftOfThePrimaryIsBlackAndTheSaverFollowsThePrimarysSize) {
    SimRun run;
    run.taskbar = false;
    run.monitors = {Named("P", {0, 0, 640, 480}, true)};
    SimProgram program(run);
    World& world = program.World();
    world.Advance(100 + 3 * kFrame);
    ASSERT_TRUE(program.Form().Running);

    world.ChangeMonitors({Named("L", {-400, 0, 0, 300}), Named("P", {0, 0, 800, 600}, true)});
    world.Advance(3 * kFrame);
    ASSERT_FALSE(program.Ended());
    EXPECT_EQ(world.ScreenRect(), (TRect{-400, 0, 800, 600}));
    EXPECT_EQ(program.Window().rect, (TRect{0, 0, 800, 600}));
    EXPECT_EQ(program.Form().Width(), 800);
    EXPECT_EQ(program.Form().Height(), 600);
    EXPECT_TRUE(AllBlack(Region(world, {-400, 0, 0, 300})));
    EXPECT_FALSE(AllBlack(Region(world, {0, 0, 800, 600}))) << "the saver's picture is gone";

    world.MovePointer(-200, 150);
    world.Advance(kFrame);
    EXPECT_TRUE(program.Ended());
}

TEST(Monitors, AnOutputNoMonitorHasEndsTheStartWithTheNames) {
    SimRun run;
    run.monitors = {Named("A", {0, 0, 640, 480}), Named("B", {640, 0, 1280, 480})};
    run.output = "C";
    try {
        SimProgram program(run);
        FAIL() << "the start went on";
    } catch (const forms::EOSError& error) {
        EXPECT_STREQ(error.what(), "there is no output named C; there are A, B");
    }
}

// While it runs: a monitor beside it may come and go and change, and the saver goes on, on its
// own monitor wherever that now stands; when its own goes, it ends.
TEST(Monitors, TheSaverFollowsItsMonitorAndEndsWithIt) {
    SimRun run;
    run.taskbar = false;
    run.monitors = {Named("A", {0, 0, 640, 480}), Named("B", {640, 0, 1280, 480}, true)};
    SimProgram program(run);
    World& world = program.World();
    world.Advance(100 + 3 * kFrame);
    ASSERT_EQ(program.Window().rect, (TRect{640, 0, 1280, 480}));

    world.ChangeMonitors({Named("B", {0, 0, 800, 600}, true)});
    world.Advance(3 * kFrame);
    EXPECT_FALSE(program.Ended()) << "another monitor gone";
    EXPECT_EQ(program.Window().rect, (TRect{0, 0, 800, 600}));
    EXPECT_EQ(program.Form().Width(), 800);

    world.ChangeMonitors({Named("B", {0, 0, 800, 600}), Named("C", {800, 0, 1440, 480}, true)});
    world.Advance(3 * kFrame);
    EXPECT_FALSE(program.Ended()) << "a new primary monitor";
    EXPECT_EQ(program.Window().rect, (TRect{0, 0, 800, 600}));
    EXPECT_TRUE(AllBlack(Region(world, {800, 0, 1440, 480})));

    world.ChangeMonitors({Named("C", {0, 0, 640, 480}, true)});
    world.Advance(kFrame);
    EXPECT_TRUE(program.Ended()) << "its own monitor gone";
}

} // namespace
