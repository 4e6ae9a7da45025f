// The saver's control logic, end to end on the simulated window system.
#include "shell/SimProgram.h"
#include "tests/InputCases.h"
#include "tests/Printers.h"

#include <gtest/gtest.h>

using forms::sim::World;
using tavik::SimProgram;
using tavik::SimRun;

namespace {

// The window system's taskbar handle, hidden beforehand, so a close that shows it is seen.
void HideTaskbar(World& world) { world.ShowWindowByHandle(world.FindTaskbar(), 0); }

SimRun Saver(int width = 800, int height = 600) { return {width, height, "Tavik.scr /s", true}; }

} // namespace

// --- the start-up decision ---

struct ModeCase {
    std::string commandLine;
    bool starts;
};

class Mode : public testing::TestWithParam<ModeCase> {};

TEST_P(Mode, FirstArgumentDecidesAtTheFirstTick) {
    SimProgram program({640, 480, GetParam().commandLine, true});
    World& world = program.World();
    HideTaskbar(world);
    world.Advance(99);
    EXPECT_FALSE(program.Ended());
    EXPECT_FALSE(program.Form().Running);
    EXPECT_TRUE(program.Window().hasFrame) << "still the start-up window";

    world.Advance(1);
    EXPECT_EQ(program.Form().Running, GetParam().starts);
    EXPECT_EQ(program.Ended(), !GetParam().starts);
    // Closing shows the taskbar even though the saver never hid it.
    EXPECT_EQ(world.TaskbarVisible(), !GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Saver, Mode,
    testing::Values(ModeCase{"Tavik.scr s", true}, ModeCase{"Tavik.scr S", true},
                    ModeCase{"Tavik.scr /s", true}, ModeCase{"Tavik.scr /S", true},
                    ModeCase{"Tavik.scr \"/s\"", true}, ModeCase{"Tavik.scr s extra", true},
                    ModeCase{"\"C:\\Windows\\Tavik.scr\"\t/s", true}, ModeCase{"Tavik.scr", false},
                    ModeCase{"Tavik.scr ", false}, ModeCase{"Tavik.scr /c", false},
                    ModeCase{"Tavik.scr /p 1234", false}, ModeCase{"Tavik.scr -s", false},
                    ModeCase{"Tavik.scr /s:1", false}, ModeCase{"Tavik.scr /sx", false},
                    ModeCase{"Tavik.scr \"/s \"", false}, ModeCase{"Tavik.scr /p /s", false},
                    ModeCase{"", false}));

TEST(Saver, StartupWindowIsTheDescribedOne) {
    SimProgram program({1024, 768, "Tavik.scr", true});
    const TMain& form = program.Form();
    EXPECT_EQ(form.Caption, "Tavik v1.0 Dasko Morvel");
    EXPECT_EQ(form.ClientRect(), (forms::TRect{0, 0, 227, 53}));
    EXPECT_EQ(form.Color(), forms::clBtnFace);
    const forms::TRect outer = program.Window().rect;
    EXPECT_EQ(outer.Left, (1024 - outer.Width()) / 2);
    EXPECT_EQ(outer.Top, (768 - outer.Height()) / 2);
    EXPECT_TRUE(form.Label1->Visible());
    EXPECT_EQ(form.Label1->Caption, "Pa\xC5\x99i\xC4\x8D obrazovky TAVIK v1.0");
    EXPECT_EQ(form.Label1->Align, forms::alBottom);
    EXPECT_EQ(form.Label1->Height, 34);
    EXPECT_FALSE(form.TimerMaluj->Enabled());
    EXPECT_EQ(form.TimerMaluj->Interval(), 50u);
}

TEST(Saver, InputBeforeTheFirstTickDoesNothing) {
    SimProgram program(Saver());
    World& world = program.World();
    world.Advance(50);
    world.PressKey('A');
    world.PressButton(forms::sim::Button::Left);
    world.MovePointer(10, 10);
    world.Advance(49);
    EXPECT_FALSE(program.Ended());
    world.Advance(1);
    EXPECT_TRUE(program.Form().Running);
    EXPECT_FALSE(program.Ended());
}

TEST(Saver, SaverModeCoversTheScreenInBlack) {
    SimProgram program(Saver(800, 600));
    World& world = program.World();
    world.MovePointer(123, 45);
    world.Advance(100);
    const TMain& form = program.Form();
    const auto& window = program.Window();

    EXPECT_EQ(form.StartX, 123);
    EXPECT_EQ(form.StartY, 45);
    EXPECT_FALSE(window.hasFrame);
    EXPECT_TRUE(window.maximized);
    EXPECT_TRUE(window.topmost);
    EXPECT_EQ(window.rect, (forms::TRect{0, 0, 800, 600}));
    EXPECT_EQ(form.Cursor(), forms::crNone);
    EXPECT_FALSE(world.PointerVisible());
    EXPECT_FALSE(world.TaskbarVisible());
    EXPECT_FALSE(form.Label1->Visible());
    EXPECT_EQ(form.Color(), forms::clBlack);
    EXPECT_EQ(form.Heights, tavik::Heights(900, 300));
    EXPECT_EQ(form.Slope, 0);
    EXPECT_TRUE(form.TimerMaluj->Enabled());
    EXPECT_EQ(form.TimerMaluj->Interval(), 20u);
    EXPECT_EQ(world.Screenshot(), forms::raster::Surface(800, 600, forms::clBlack));
}

// --- ending the saver ---

class Input : public testing::TestWithParam<tavik::testing::InputCase> {};

TEST_P(Input, EndsTheSaverOrNot) {
    SimProgram program(Saver());
    World& world = program.World();
    world.Advance(100 + 5 * 20);
    ASSERT_FALSE(program.Ended());

    tavik::testing::Play(world, GetParam().input);
    world.Advance(40);
    EXPECT_EQ(program.Ended(), GetParam().ends);
    EXPECT_EQ(world.TaskbarVisible(), GetParam().ends);
    EXPECT_EQ(program.Form().Cursor(), GetParam().ends ? forms::crDefault : forms::crNone);
}

INSTANTIATE_TEST_SUITE_P(Saver, Input, testing::ValuesIn(tavik::testing::LoadInputCases()),
                         [](const auto& p) {
                             std::string name = (p.param.ends ? "ends_" : "keeps_") + p.param.input;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(Saver, RunsAndEndsWithoutATaskbar) {
    SimRun run = Saver();
    run.taskbar = false;
    SimProgram program(run);
    World& world = program.World();
    world.Advance(200);
    EXPECT_TRUE(program.Form().Running);
    world.PressKey('A');
    world.Pump();
    EXPECT_TRUE(program.Ended());
    EXPECT_FALSE(world.TaskbarVisible());
    EXPECT_EQ(program.Form().Cursor(), forms::crDefault);
}

// A second input queued before the quit message closes the form again; the close effects
// repeat and the program still ends once.
TEST(Saver, InputQueuedAfterTheCloseClosesAgainHarmlessly) {
    SimProgram program(Saver());
    World& world = program.World();
    world.Advance(200);
    world.PressKey('A');
    world.PressButton(forms::sim::Button::Left);
    world.Pump();
    EXPECT_TRUE(program.Ended());
    EXPECT_TRUE(world.TaskbarVisible());
    EXPECT_EQ(program.Form().Cursor(), forms::crDefault);
    EXPECT_TRUE(world.ErrorReports().empty());
}
