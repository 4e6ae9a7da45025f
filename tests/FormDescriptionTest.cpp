// Loading the main window's description: the real one, and damaged ones that must be refused
// with the line at fault and nothing half-built.
#include "forms/FormDescription.h"
#include "shell/SimProgram.h"
#include "tests/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <stdexcept>

using forms::EFormDescriptionError;

namespace {

// The stored description with line `line` (1-based) replaced by `text`.
std::string WithLine(int line, const std::string& text) {
    // The copy is damaged in place of the stored text, which other cases read again.
    std::string description(tavik::MainDescription());
    std::size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = description.find('\n', start) + 1;
    // end stops on the newline, which is kept, so the text has as many lines as before and an
    // error's line number can be compared with a number taken from the stored text. The
    // replacement must therefore hold no newline of its own.
    std::size_t end = description.find('\n', start);
    return description.substr(0, start) + text + description.substr(end);
}

// Loads a description as the program would, into a fresh form of the saver's class.
void Load(const std::string& description) {
    forms::sim::World::Get().Reset(640, 480);
    forms::TApplication application;
    // Declared after its owner, so it is destroyed first, also when the next statement throws.
    TMain form(&application);
    // Parsing is an argument, so it has ended before anything is applied to the form. An exception
    // from either step goes on to the caller.
    forms::ApplyFormDescription(form, "TMain", forms::ParseFormDescription(description));
}

// The number of the one line of the stored description that begins with start, indentation
// included; throws when there is not exactly one.
int LineOf(const std::string& start) {
    std::stringstream lines{std::string(tavik::MainDescription())};
    int found = 0;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Searching backwards from position 0 can match only at the start of the line. Indentation
        // thus tells the levels apart: "  Left" finds the form's own property, not a "    Left"
        // inside a component.
        if (line.rfind(start, 0) == 0) {
            // Numbers start at 1, so 0 can stand for no match yet. A second match throws, because
            // a case would otherwise damage a line other than the one it means.
            if (found != 0)
                throw std::logic_error("more than one line begins with '" + start + "'");
            found = number;
        }
    }
    if (found == 0)
        throw std::logic_error("no line begins with '" + start + "'");
    return found;
}

int LinesOfTheDescription() {
    const std::string_view description = tavik::MainDescription();
    return int(std::count(description.begin(), description.end(), '\n'));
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
    // ASSERT rather than EXPECT, here and for the timers, because the checks below go through the
    // pointer.
    ASSERT_NE(form.Label1, nullptr);
    EXPECT_EQ(form.Label1->Font.Height, -16);
    // The label's own height, -16 against the form's -11, holds only while it does not follow its
    // parent's font.
    EXPECT_FALSE(form.Label1->ParentFont);
    EXPECT_FALSE(form.Label1->AutoSize);
    EXPECT_EQ(form.Label1->Alignment, forms::taCenter);
    EXPECT_EQ(form.Label1->Layout, forms::tlTop);
    ASSERT_NE(form.TimerStart, nullptr);
    EXPECT_TRUE(form.TimerStart->Enabled());
    EXPECT_EQ(form.TimerStart->Interval(), 100u);
    EXPECT_NE(form.TimerStart->platformId, 0u) << "armed while the form is created";
    ASSERT_NE(form.TimerMaluj, nullptr);
    // Zero means not armed: this timer exists after loading but does not run yet, unlike
    // TimerStart.
    EXPECT_EQ(form.TimerMaluj->platformId, 0u);
    // This shows only that each event has some handler, not which method it is.
    for (bool bound : {bool(form.OnActivate), bool(form.OnClose), bool(form.OnKeyDown),
                       bool(form.OnMouseDown), bool(form.OnMouseMove),
                       bool(form.TimerStart->OnTimer()), bool(form.TimerMaluj->OnTimer())})
        EXPECT_TRUE(bound);
    // Label1 and the two timers; a component created twice or left over would raise the count.
    EXPECT_EQ(form.Components().size(), 3u);
}

// A case damages one line or brings a text of its own. With `replaced` empty there is no replaced
// line to fall back on, so reportedLine must then be given.
struct DamageCase {
    const char* name;
    std::string replaced; // the beginning of the line replaced; empty: the whole text replaced
    std::string text;     // the new line or text
    int reportedLine;     // the line the error names; 0: the replaced one
    std::string message;  // part of the error's text
};

// PrintToString escapes newlines and bytes that are not valid text, so the damaged input stays
// readable in a failure message.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name << ": " << (c.replaced.empty() ? "the whole text" : "'" + c.replaced + "...'")
         << " replaced by " << testing::PrintToString(c.text);
}

class Damaged : public testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, IsRefusedNamingTheLine) {
    const DamageCase& c = GetParam();
    // Looked up outside the try block, so a prefix that matches no line, or several, fails the
    // test as a mistake in the case.
    const int line = c.replaced.empty() ? 0 : LineOf(c.replaced);
    std::string description = c.replaced.empty() ? c.text : WithLine(line, c.text);
    try {
        Load(description);
        FAIL() << "accepted";
    } catch (const EFormDescriptionError& error) {
        EXPECT_EQ(error.Line(), c.reportedLine != 0 ? c.reportedLine : line) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        // The text must begin with the position, whatever the case; the number itself is checked
        // through Line() above.
        EXPECT_EQ(std::string(error.what()).rfind("form description, line ", 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FormDescription, Damaged,
    testing::Values(
        DamageCase{"UnknownProperty", "  BorderStyle", "  BorderStile = bsDialog", 0,
                   "unknown property"},
        DamageCase{"UnknownEnumValue", "  BorderStyle", "  BorderStyle = bsRound", 0,
                   "unknown value"},
        DamageCase{"UnknownHandler", "  OnActivate", "  OnActivate = FormActivated", 0,
                   "unknown handler"},
        DamageCase{"HandlerOfTheWrongKind", "  OnActivate", "  OnActivate = FormKeyDown", 0,
                   "does not fit"},
        DamageCase{"UnknownComponent", "  object Label1", "  object Label2: TLabel", 0,
                   "unknown component"},
        DamageCase{"ComponentOfTheWrongClass", "  object TimerStart", "  object TimerStart: TLabel",
                   0, "not of class"},
        DamageCase{"WrongFormClass", "object Main", "object Main: TOther", 0, "class TMain"},
        DamageCase{"StringWhereANumberBelongs", "  Left", "  Left = '413'", 0, "expected a number"},
        DamageCase{"NumberOutOfRange", "  Left", "  Left = 99999999999", 0, "out of range"},
        DamageCase{"NegativeInterval", "    Interval = 100", "    Interval = -1", 0, "negative"},
        DamageCase{"UnterminatedString", "  Caption", "  Caption = 'unterminated", 0,
                   "unterminated"},
        DamageCase{"BrokenUtf8", "  Caption", "  Caption = '\xC5'", 0, "UTF-8"},
        DamageCase{"OverlongUtf8", "  Caption", "  Caption = '\xC0\xAF'", 0, "UTF-8"},
        DamageCase{"SurrogateInUtf8", "  Caption", "  Caption = '\xED\xA0\x80'", 0, "UTF-8"},
        DamageCase{"Utf8PastTheLastCharacter", "  Caption", "  Caption = '\xF4\x90\x80\x80'", 0,
                   "UTF-8"},
        DamageCase{"MissingEquals", "  Left", "  Left 413", 0, "expected '='"},
        DamageCase{"TextAfterValue", "  Left", "  Left = 413 414", 0, "after the value"},
        DamageCase{"PropertyGivenTwice", "  Top", "  Left = 1", 0, "given twice"},
        DamageCase{"UnknownFontProperty", "  Font.Height", "  Font.Weight = 7", 0, "font property"},
        DamageCase{"MissingComponent", "",
                   "object Main: TMain\n  object Label1: TLabel\n  end\n"
                   "  object TimerStart: TTimer\n  end\nend\n",
                   1, "TimerMaluj is missing"},
        DamageCase{"MissingEnd", "", "object Main: TMain\n  Left = 1\n", 1, "missing 'end'"},
        DamageCase{"TextAfterTheLastEnd", "", std::string(tavik::MainDescription()) + "end\n",
                   LinesOfTheDescription() + 1, "after the last"},
        DamageCase{"Empty", "", "", 1, "empty"},
        DamageCase{"NestedTooDeep", "",
                   "object A: TMain\n object B: TLabel\n  object C: TLabel\n   object D: TLabel\n"
                   "    object E: TLabel\n     object F: TLabel\n      object G: TLabel\n"
                   "       object H: TLabel\n        object I: TLabel\n",
                   9, "too deeply"},
        DamageCase{"NulCharacter", "", std::string("object Main: TMain\n\0\nend\n", 25), 2, "NUL"}),
    [](const auto& p) { return std::string(p.param.name); });

// With the fault in a handler name near the end, a loader that set properties as it read them
// would already have changed the form. The checks after the throw look for such traces.
TEST(FormDescription, ARefusedOneLeavesNothingBehind) {
    forms::sim::World::Get().Reset(640, 480);
    forms::TApplication application;
    TMain form(&application);
    // Everything is valid but the very last handler name.
    std::string description =
        WithLine(LineOf("    OnTimer = TimerMalujTimer"), "    OnTimer = TimerMalujTicked");
    EXPECT_THROW(
        forms::ApplyFormDescription(form, "TMain", forms::ParseFormDescription(description)),
        EFormDescriptionError);
    EXPECT_TRUE(form.Components().empty());
    EXPECT_EQ(form.TimerStart, nullptr);
    EXPECT_EQ(form.Caption, "");
    EXPECT_FALSE(form.OnActivate);
    // The stored description asks for bsDialog, so bsSizeable shows that the style was not
    // touched.
    EXPECT_EQ(form.BorderStyle(), forms::bsSizeable);
}

TEST(FormDescription, CreateFormOnADamagedResourceCreatesNoForm) {
    forms::sim::World::Get().Reset(640, 480);
    // CreateForm is handed no text, so the damage goes into the resource it loads, under the class
    // name in capitals. The new value is neither a number nor a quoted string.
    forms::sim::World::Get().process.resources["TMAIN"] = WithLine(2, "  Left = x'");
    forms::TApplication application;
    TMain* form = nullptr;
    EXPECT_THROW(application.CreateForm(form), EFormDescriptionError);
    // The caller's pointer, the application's main form and its list of owned components are the
    // places where a half-made form could remain.
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(application.MainForm(), nullptr);
    EXPECT_TRUE(application.Components().empty());
}

// The program itself, started on a damaged description, reports it under its own title and
// shows nothing.
TEST(FormDescription, TheProgramReportsADamagedOneUnderItsTitle) {
    tavik::SimRun run;
    // The description has to be set before SimProgram is constructed, since that starts the
    // program.
    run.description = WithLine(LineOf("  Left"), "  Left = '413'");
    tavik::SimProgram program(run);
    forms::sim::World& world = program.World();
    // Taken from the undamaged text, yet valid for the damaged one, as replacing a line moves no
    // other.
    const int line = LineOf("  Left");
    // Comparing the whole list also proves that there was just one report.
    EXPECT_EQ(world.ErrorReports(), (std::vector<forms::sim::ErrorReport>{
                                        {"Tavik", "form description, line " + std::to_string(line) +
                                                      ": Left: expected a number"}}));
    EXPECT_EQ(Main, nullptr);
    EXPECT_EQ(forms::Application->MainForm(), nullptr);
    // Ten times TimerStart's interval of 100: a timer left armed by the failed load would have
    // fired by now, and could have shown a window or added a report.
    world.Advance(1000);
    EXPECT_EQ(world.ErrorReports().size(), 1u);
    EXPECT_EQ(world.Screenshot().Pixel(512, 384), forms::sim::kDesktopColor);
}
