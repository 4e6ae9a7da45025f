// Loading the main window's description: the real one, and damaged ones that must be refused
// with the line at fault and nothing half-built.
#include "forms/FormDescription.h"
#include "shell/SimProgram.h"
#include "tests/Printers.h"

#include <gtest/gtest.h>

using forms::EFormDescriptionError;

namespace {

// The stored description with line `line` (1-based) replaced by `text`.
std::string WithLine(int line, const std::string& text) {
    std::string description(tavik::MainDescription());
    std::size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = description.find('\n', start) + 1;
    std::size_t end = description.find('\n', start);
    return description.substr(0, start) + text + description.substr(end);
}

// Loads a description as the program would, into a fresh form of the saver's class.
void Load(const std::string& description) {
    forms::sim::World::Get().Reset(640, 480);
    forms::TApplication application;
    TMain form(&application);
    forms::ApplyFormDescription(form, "TMain", forms::ParseFormDescription(description));
}

int LineOf(const std::string& text) {
    std::string description(tavik::MainDescription());
    std::size_t at = description.find(text);
    return 1 + int(std::count(description.begin(), description.begin() + long(at), '\n'));
}

} // namespace

TEST(FormDescription, TheStoredOneBuildsTheWholeForm) {
    forms::sim::World::Get().Reset(640, 480);
    forms::TApplication application;
    TMain form(&application);
    forms::ApplyFormDescription(form, "TMain",
                                forms::ParseFormDescription(tavik::MainDescription()));
    EXPECT_EQ(form.Name, "Main");
    EXPECT_EQ(form.BorderStyle(), forms::bsDialog);
    EXPECT_EQ(form.Position, forms::poScreenCenter);
    EXPECT_TRUE(form.KeyPreview);
    EXPECT_EQ(form.Font.Height, -11);
    EXPECT_EQ(form.Font.Name, "MS Sans Serif");
    EXPECT_EQ(form.Left, 413);
    EXPECT_EQ(form.Top, 128);
    EXPECT_EQ(form.PixelsPerInch, 96);
    EXPECT_EQ(form.TextHeight, 13);
    EXPECT_EQ(form.Cursor(), forms::crDefault);
    ASSERT_NE(form.Label1, nullptr);
    EXPECT_EQ(form.Label1->Font.Height, -16);
    EXPECT_FALSE(form.Label1->ParentFont);
    EXPECT_FALSE(form.Label1->AutoSize);
    EXPECT_EQ(form.Label1->Alignment, forms::taCenter);
    EXPECT_EQ(form.Label1->Layout, forms::tlTop);
    ASSERT_NE(form.TimerStart, nullptr);
    EXPECT_TRUE(form.TimerStart->Enabled());
    EXPECT_EQ(form.TimerStart->Interval(), 100u);
    EXPECT_NE(form.TimerStart->platformId, 0u) << "armed while the form is created";
    ASSERT_NE(form.TimerMaluj, nullptr);
    EXPECT_EQ(form.TimerMaluj->platformId, 0u);
    for (bool bound : {bool(form.OnActivate), bool(form.OnClose), bool(form.OnKeyDown),
                       bool(form.OnMouseDown), bool(form.OnMouseMove),
                       bool(form.TimerStart->OnTimer()), bool(form.TimerMaluj->OnTimer())})
        EXPECT_TRUE(bound);
    EXPECT_EQ(form.Components().size(), 3u);
}

struct DamageCase {
    const char* name;
    int line;            // the line replaced, 0: the whole text replaced
    std::string text;    // its new text
    int reportedLine;    // the line the error names
    std::string message; // part of the error's text
};

class Damaged : public testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, IsRefusedNamingTheLine) {
    const DamageCase& c = GetParam();
    std::string description = c.line == 0 ? c.text : WithLine(c.line, c.text);
    try {
        Load(description);
        FAIL() << "accepted";
    } catch (const EFormDescriptionError& error) {
        EXPECT_EQ(error.Line(), c.reportedLine) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).rfind("form description, line ", 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FormDescription, Damaged,
    testing::Values(
        DamageCase{"UnknownProperty", 4, "  BorderStile = bsDialog", 4, "unknown property"},
        DamageCase{"UnknownEnumValue", 4, "  BorderStyle = bsRound", 4, "unknown value"},
        DamageCase{"UnknownHandler", 16, "  OnActivate = FormActivated", 16, "unknown handler"},
        DamageCase{"HandlerOfTheWrongKind", 16, "  OnActivate = FormKeyDown", 16, "does not fit"},
        DamageCase{"UnknownComponent", 24, "  object Label2: TLabel", 24, "unknown component"},
        DamageCase{"ComponentOfTheWrongClass", 40, "  object TimerStart: TLabel", 40,
                   "not of class"},
        DamageCase{"WrongFormClass", 1, "object Main: TOther", 1, "class TMain"},
        DamageCase{"StringWhereANumberBelongs", 2, "  Left = '413'", 2, "expected a number"},
        DamageCase{"NumberOutOfRange", 2, "  Left = 99999999999", 2, "out of range"},
        DamageCase{"NegativeInterval", 41, "    Interval = -1", 41, "negative"},
        DamageCase{"UnterminatedString", 5, "  Caption = 'Tavik", 5, "unterminated"},
        DamageCase{"BrokenUtf8", 5, "  Caption = '\xC5'", 5, "UTF-8"},
        DamageCase{"MissingEquals", 2, "  Left 413", 2, "expected '='"},
        DamageCase{"TextAfterValue", 2, "  Left = 413 414", 2, "after the value"},
        DamageCase{"PropertyGivenTwice", 3, "  Left = 1", 3, "given twice"},
        DamageCase{"UnknownFontProperty", 11, "  Font.Weight = 7", 11, "font property"},
        DamageCase{"MissingComponent", 0,
                   "object Main: TMain\n  object Label1: TLabel\n  end\n"
                   "  object TimerStart: TTimer\n  end\nend\n",
                   1, "TimerMaluj is missing"},
        DamageCase{"MissingEnd", 0, "object Main: TMain\n  Left = 1\n", 1, "missing 'end'"},
        DamageCase{"TextAfterTheLastEnd", 0, std::string(tavik::MainDescription()) + "end\n", 50,
                   "after the last"},
        DamageCase{"Empty", 0, "", 1, "empty"},
        DamageCase{"NestedTooDeep", 0,
                   "object A: TMain\n object B: TLabel\n  object C: TLabel\n   object D: TLabel\n"
                   "    object E: TLabel\n     object F: TLabel\n      object G: TLabel\n"
                   "       object H: TLabel\n        object I: TLabel\n",
                   9, "too deeply"},
        DamageCase{"NulCharacter", 0, std::string("object Main: TMain\n\0\nend\n", 25), 2, "NUL"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FormDescription, ARefusedOneLeavesNothingBehind) {
    forms::sim::World::Get().Reset(640, 480);
    forms::TApplication application;
    TMain form(&application);
    // Everything is valid but the very last handler name.
    std::string description =
        WithLine(LineOf("OnTimer = TimerMalujTimer"), "    OnTimer = TimerMalujTicked");
    EXPECT_THROW(
        forms::ApplyFormDescription(form, "TMain", forms::ParseFormDescription(description)),
        EFormDescriptionError);
    EXPECT_TRUE(form.Components().empty());
    EXPECT_EQ(form.TimerStart, nullptr);
    EXPECT_EQ(form.Caption, "");
    EXPECT_FALSE(form.OnActivate);
    EXPECT_EQ(form.BorderStyle(), forms::bsSizeable);
}

TEST(FormDescription, CreateFormOnADamagedResourceCreatesNoForm) {
    forms::sim::World::Get().Reset(640, 480);
    forms::sim::World::Get().resources["TMAIN"] = WithLine(2, "  Left = x'");
    forms::TApplication application;
    TMain* form = nullptr;
    EXPECT_THROW(application.CreateForm(form), EFormDescriptionError);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(application.MainForm(), nullptr);
    EXPECT_TRUE(application.Components().empty());
}

// The program itself, started on a damaged description, reports it under its own title and
// shows nothing.
TEST(FormDescription, TheProgramReportsADamagedOneUnderItsTitle) {
    tavik::SimRun run;
    run.description = WithLine(LineOf("Left = 413"), "  Left = '413'");
    tavik::SimProgram program(run);
    forms::sim::World& world = program.World();
    const int line = LineOf("Left = 413");
    EXPECT_EQ(world.ErrorReports(), (std::vector<forms::sim::ErrorReport>{
                                        {"Tavik", "form description, line " + std::to_string(line) +
                                                      ": Left: expected a number"}}));
    EXPECT_EQ(Main, nullptr);
    EXPECT_EQ(forms::Application->MainForm(), nullptr);
    world.Advance(1000);
    EXPECT_EQ(world.ErrorReports().size(), 1u);
    EXPECT_EQ(world.Screenshot().Pixel(512, 384), forms::sim::kDesktopColor);
}
