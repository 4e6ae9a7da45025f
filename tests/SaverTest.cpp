// The saver's control logic, end to end on the simulated window system.
#include "forms/FormDescription.h"
#include "forms/WinApi.h"
#include "shell/SimProgram.h"
#include "tests/CommandLineCases.h"
#include "tests/InputCases.h"
#include "tests/Printers.h"

#include <gtest/gtest.h>

using forms::sim::World;
using tavik::SimProgram;
using tavik::SimRun;

namespace {

// The window system's taskbar handle, hidden beforehand, so a close that shows it is seen.
void HideTaskbar(World&) {
    forms::api::ShowWindow(forms::api::FindWindowA(tavik::kTaskbarClass, nullptr),
                           forms::api::SW_HIDE);
}

SimRun Saver(int width = 800, int height = 600) { return {width, height, "Tavik.scr /s", true}; }

// The window's caption as the stored description gives it.
std::string DescribedCaption() {
    const forms::DescribedObject root = forms::ParseFormDescription(tavik::MainDescription());
    for (const forms::DescribedProperty& property : root.properties)
        if (property.name == "Caption")
            return property.value.text;
    return {};
}

// The stored description with `line` added after the form's colour.
std::string DescriptionWith(std::string_view line) {
    std::string description(tavik::MainDescription());
    constexpr std::string_view kColor = "  Color = clBtnFace\n";
    std::size_t at = description.find(kColor);
    return description.insert(at + kColor.size(), std::string(line) + "\n");
}

} // namespace

// --- the start-up decision ---

class Mode : public testing::TestWithParam<tavik::testing::CommandLineCase> {};

// The program as Windows starts a screen saver: its quoted path, then the case's tail.
TEST_P(Mode, FirstArgumentDecidesAtTheFirstTick) {
    const bool saves = GetParam().saves;
    SimProgram program(
        {640, 480, tavik::testing::CommandLineOf("C:\\Windows\\System32\\Tavik.scr", GetParam()),
         true});
    World& world = program.World();
    HideTaskbar(world);
    world.Advance(99);
    EXPECT_FALSE(program.Ended());
    EXPECT_FALSE(program.Form().Running);
    EXPECT_TRUE(program.Window().hasFrame) << "still the start-up window";

    world.Advance(1);
    EXPECT_EQ(program.Form().Running, saves);
    EXPECT_EQ(program.Ended(), !saves);
    // Closing shows the taskbar even though the saver never hid it.
    EXPECT_EQ(tavik::TaskbarVisible(), !saves);
}

INSTANTIATE_TEST_SUITE_P(Saver, Mode, testing::ValuesIn(tavik::testing::LoadCommandLineCases()));

// A command line without even the program's path, which no window system gives, ends it too.
TEST(Saver, AnEmptyCommandLineEnds) {
    SimProgram program({640, 480, "", true});
    program.World().Advance(100);
    EXPECT_FALSE(program.Form().Running);
    EXPECT_TRUE(program.Ended());
}

TEST(Saver, StartupWindowIsTheDescribedOne) {
    SimProgram program({1024, 768, "Tavik.scr", true});
    const TMain& form = program.Form();
    EXPECT_EQ(form.Caption, DescribedCaption());
    EXPECT_FALSE(form.Caption.empty());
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

// The start-up window at a screen's resolution: every part of it scales alike from its design at
// 96 pixels per inch, rounded to the nearest pixel.
struct StartupLook {
    int pixelsPerInch;
    int width, height; // the client area
    int labelTop;      // the label's top: the rows above it are empty
    int fontHeight;    // the label's font
};

void PrintTo(const StartupLook& look, std::ostream* out) { *out << look.pixelsPerInch << " ppi"; }

class StartupWindow : public testing::TestWithParam<StartupLook> {};

// The start-up window as it shows: button face all over, the label's line of text in the lower
// part below empty rows, at its top, centred, in the window-text colour. The simulated letters
// are blocks, as wide as half their height; their line's box is where the window layer puts a
// line of text.
TEST_P(StartupWindow, LooksAsDescribed) {
    const StartupLook& look = GetParam();
    SimRun run{1024, 768, "Tavik.scr", true};
    run.pixelsPerInch = look.pixelsPerInch;
    SimProgram program(run);
    World& world = program.World();
    world.RecordDrawing(true);
    world.Invalidate(program.Window());
    world.Advance(50);
    const forms::raster::Surface& shown = program.Window().shown;
    ASSERT_EQ(shown.Width(), look.width);
    ASSERT_EQ(shown.Height(), look.height);
    EXPECT_EQ(program.Form().Label1->Height, look.height - look.labelTop);

    int left = look.width, right = -1, top = look.height, bottom = -1;
    for (int y = 0; y < look.height; ++y) {
        for (int x = 0; x < look.width; ++x) {
            const forms::TColor pixel = shown.Pixel(x, y);
            if (pixel == forms::sim::kButtonFaceColor)
                continue;
            ASSERT_EQ(pixel, forms::sim::kWindowTextColor) << x << "," << y;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(top, look.labelTop) << "empty rows above the label";
    EXPECT_EQ(bottom, look.labelTop + look.fontHeight - 1) << "one line of the label's font";
    // Centred: the margins differ only by the rounding of the centring and the blank column
    // after the last letter.
    EXPECT_LE(std::abs(left - (look.width - 1 - right)), 2) << "columns " << left << ".." << right;

    // 26 characters, placed as DrawText places a centred line.
    const auto& calls = world.drawCalls;
    auto text = std::find_if(calls.begin(), calls.end(), [](const forms::host::DrawCall& call) {
        return call.kind == forms::host::DrawCall::Kind::Text;
    });
    ASSERT_NE(text, calls.end());
    const int lineWidth = 26 * (look.fontHeight / 2);
    const int lineLeft = (look.width - lineWidth) / 2;
    EXPECT_EQ(text->at, (forms::TRect{lineLeft, look.labelTop, lineLeft + lineWidth,
                                      look.labelTop + look.fontHeight}));
}

// 227 x 53 with the label's 34 rows and a 16-pixel font at 96 pixels per inch; half as large
// again at 144, a quarter larger at 120.
INSTANTIATE_TEST_SUITE_P(Saver, StartupWindow,
                         testing::Values(StartupLook{96, 227, 53, 19, 16},
                                         StartupLook{120, 284, 66, 23, 20},
                                         StartupLook{144, 341, 80, 29, 24}));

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

struct ScreenCase {
    int width, height;
    std::int32_t ground; // the landscape's first height: half the screen, rounded down
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class SaverMode : public testing::TestWithParam<ScreenCase> {};

TEST_P(SaverMode, CoversTheScreenInBlack) {
    const auto [width, height, ground] = GetParam();
    SimProgram program(Saver(width, height));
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
    EXPECT_EQ(window.rect, (forms::TRect{0, 0, width, height}));
    EXPECT_EQ(form.Cursor(), forms::crNone);
    EXPECT_FALSE(world.PointerVisible());
    EXPECT_FALSE(tavik::TaskbarVisible());
    EXPECT_FALSE(form.Label1->Visible());
    EXPECT_EQ(form.Color(), forms::clBlack);
    EXPECT_EQ(form.Heights, tavik::Heights(std::size_t(width) + 100, ground));
    EXPECT_EQ(form.Slope, 0);
    EXPECT_TRUE(form.TimerMaluj->Enabled());
    EXPECT_EQ(form.TimerMaluj->Interval(), 20u);
    EXPECT_EQ(world.Screenshot(), forms::raster::Surface(width, height, forms::clBlack));
}

INSTANTIATE_TEST_SUITE_P(Saver, SaverMode,
                         testing::Values(ScreenCase{800, 600, 300}, ScreenCase{801, 601, 300},
                                         ScreenCase{1023, 767, 383}));

// The start paints the client area black itself: while the window system holds the repaint back,
// the screen is black all over once the saver has started.
TEST(Saver, StartPaintsTheScreenBlackBeforeAnyRepaint) {
    SimProgram program(Saver(800, 600));
    World& world = program.World();
    world.Advance(99);
    world.HoldPaints(true);
    world.Advance(1);
    EXPECT_TRUE(program.Form().Running);
    EXPECT_TRUE(program.Window().RepaintPending()) << "the repaint is still to come";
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
    EXPECT_EQ(tavik::TaskbarVisible(), GetParam().ends);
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
    EXPECT_FALSE(tavik::TaskbarVisible());
    EXPECT_EQ(program.Form().Cursor(), forms::crDefault);
}

// A window system that recreates the window for a new style activates it again on each of the
// start's three restyles; the form's code still sees one activation, at the start of the run,
// so saver mode stays chosen and the close puts back the cursor of the start-up window.
TEST(Saver, ActivatedAgainOnEachRestyleStartsOnce) {
    SimProgram program(Saver());
    World& world = program.World();
    world.activateOnRestyle = true;
    world.Advance(100 + 3 * 20);
    EXPECT_EQ(world.Activations(), 1 + 3);
    EXPECT_TRUE(program.Form().Running);
    EXPECT_EQ(program.Form().Cursor(), forms::crNone);
    world.PressKey('A');
    world.Pump();
    EXPECT_TRUE(program.Ended());
    EXPECT_EQ(program.Form().Cursor(), forms::crDefault);
}

// A window whose cursor at activation is not the default one gets exactly that cursor back when
// the saver closes.
TEST(Saver, CloseRestoresTheCursorOfActivation) {
    constexpr forms::TCursor kHandPoint = -21;
    SimRun run = Saver();
    run.description = DescriptionWith("  Cursor = -21");
    SimProgram program(run);
    World& world = program.World();
    world.Advance(100 + 3 * 20);
    EXPECT_EQ(program.Form().SavedCursor, kHandPoint);
    EXPECT_EQ(program.Form().Cursor(), forms::crNone);
    world.PressKey('A');
    world.Pump();
    EXPECT_TRUE(program.Ended());
    EXPECT_EQ(program.Form().Cursor(), kHandPoint);
    EXPECT_EQ(program.Window().cursor, kHandPoint);
}
