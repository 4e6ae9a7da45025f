// The Linux program's command line: hack options wherever they stand, the Windows rule for the
// rest, and one line for each thing that cannot be run.
#include "shell/ProgramOptions.h"
#include "forms/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using tavik::ProgramOptions;
using Mode = ProgramOptions::Mode;
using Target = ProgramOptions::Target;

namespace {

// Checks how tavik::ReadProgramOptions sorts a command line into saver, hack, idle, help or
// invalid, and what it hands on in each mode. Most cases are rows of OptionsCase: Read puts a
// program path in front of the arguments and passes the window variable along, and the Options
// test compares the fields that matter for the mode. The form's command line is judged by
// splitting it again with forms::ParamStr, as its reader would. Separate tests cover the usage
// text, the output option and the idle minutes, the last borrowing Read and PrintTo.
struct OptionsCase {
    std::vector<std::string_view> args; // argv[1..]
    const char* xscreensaverWindow;     // null: not set
    Mode mode;
    std::string firstArgument; // saver and hack: what the form reads as its first argument
    Target target = Target::Root;
    unsigned long window = 0;
};

// GoogleTest finds this by argument lookup and uses it to name a failing case; the idle test calls
// it through PrintToString.
void PrintTo(const OptionsCase& c, std::ostream* out) {
    *out << "tavik";
    // Brackets keep an empty argument, a tab or an inner space visible: {"", "/s"} prints as tavik
    // [] [/s].
    for (std::string_view arg : c.args)
        *out << " [" << arg << "]";
    // A variable set to the empty string is still printed, which tells that case from one where it
    // is not set.
    if (c.xscreensaverWindow != nullptr)
        *out << " with XSCREENSAVER_WINDOW=" << c.xscreensaverWindow;
}

ProgramOptions Read(const OptionsCase& c) {
    std::vector<std::string_view> argv{"/usr/libexec/xscreensaver/tavik"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    return tavik::ReadProgramOptions(argv, c.xscreensaverWindow);
}

} // namespace

class Options : public testing::TestWithParam<OptionsCase> {};

TEST_P(Options, ModeTargetAndFirstArgument) {
    const OptionsCase& c = GetParam();
    ProgramOptions options = Read(c);
    ASSERT_EQ(options.mode, c.mode) << options.error;
    // A rejected command line promises only its message, which must exist and fit on one line; the
    // other fields are not looked at.
    if (c.mode == Mode::Invalid) {
        EXPECT_FALSE(options.error.empty());
        EXPECT_EQ(options.error.find('\n'), std::string::npos) << "one line";
        return;
    }
    if (c.mode == Mode::Help)
        return;
    // Splitting the joined command line again shows that quoting survives the round trip: "/s x"
    // must come back as one argument with its space, and "\t/s" with its tab.
    EXPECT_EQ(forms::ParamStr(options.formCommandLine, 0), "/usr/libexec/xscreensaver/tavik");
    // With no arguments at all the expected text is empty. For {"", "/s"} it is empty too, so an
    // empty first argument must hold its place and not let "/s" move up.
    EXPECT_EQ(forms::ParamStr(options.formCommandLine, 1), c.firstArgument);
    // Saver rows leave target and window at their defaults, which say nothing about the result, so
    // only hack rows compare them.
    if (c.mode == Mode::Hack) {
        EXPECT_EQ(options.target, c.target);
        EXPECT_EQ(options.window, c.window);
    }
}

// The window number may be decimal or hexadecimal: 4660 is 0x1234 and 6291466 is 0x60000A.
// 0xFFFFFFFF is accepted and 0x100000000, one more, is not. An explicit --window-id wins over both
// --root, in either order, and the variable, so 0x10 beats 0x20. An empty variable counts as not
// set, while junk in it is an error under --root. Without a hack option the variable changes
// nothing, as "/p" shows.
INSTANTIATE_TEST_SUITE_P(
    ProgramOptions, Options,
    testing::Values(
        // The Windows rule: the form reads exactly the first argument.
        OptionsCase{{}, nullptr, Mode::Saver, ""}, OptionsCase{{"/s"}, nullptr, Mode::Saver, "/s"},
        OptionsCase{{"S", "extra"}, nullptr, Mode::Saver, "S"},
        OptionsCase{{"/s x"}, nullptr, Mode::Saver, "/s x"},
        OptionsCase{{"", "/s"}, nullptr, Mode::Saver, ""},
        OptionsCase{{"\t/s"}, nullptr, Mode::Saver, "\t/s"},
        OptionsCase{{"-s"}, nullptr, Mode::Saver, "-s"},
        OptionsCase{{"/p", "1234"}, "0x60000A", Mode::Saver, "/p"},
        OptionsCase{{"---root"}, nullptr, Mode::Saver, "---root"},
        // Hack mode: the saver starts at once, in the window it is given.
        OptionsCase{{"--root"}, nullptr, Mode::Hack, "/s", Target::Root, 0},
        OptionsCase{{"-root"}, "", Mode::Hack, "/s", Target::Root, 0},
        OptionsCase{{"--root"}, "0x60000A", Mode::Hack, "/s", Target::Window, 0x60000A},
        OptionsCase{{"--root"}, "6291466", Mode::Hack, "/s", Target::Window, 0x60000A},
        OptionsCase{{"--window-id", "0x1234"}, nullptr, Mode::Hack, "/s", Target::Window, 0x1234},
        OptionsCase{{"-window-id", "4660"}, nullptr, Mode::Hack, "/s", Target::Window, 0x1234},
        OptionsCase{
            {"--window-id", "0XfFfFfFfF"}, nullptr, Mode::Hack, "/s", Target::Window, 0xFFFFFFFF},
        OptionsCase{
            {"--root", "--window-id", "0x10"}, "0x20", Mode::Hack, "/s", Target::Window, 0x10},
        OptionsCase{
            {"--window-id", "0x10", "-root"}, nullptr, Mode::Hack, "/s", Target::Window, 0x10},
        // Help, wherever it stands.
        OptionsCase{{"--help"}, nullptr, Mode::Help, ""},
        OptionsCase{{"/s", "-help"}, nullptr, Mode::Help, ""},
        // What cannot be run.
        OptionsCase{{"--window-id"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--root", "-window-id"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--window-id", "0"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--window-id", "0x"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--window-id", "12ab"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--window-id", "-5"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--window-id", "+5"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--window-id", " 5"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--window-id", "0x100000000"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--window-id", "--root"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--root"}, "junk", Mode::Invalid, ""},
        OptionsCase{{"--root"}, "0x", Mode::Invalid, ""},
        OptionsCase{{"--root", "/s"}, nullptr, Mode::Invalid, ""},
        OptionsCase{{"--window-id", "0x10", "--fps"}, nullptr, Mode::Invalid, ""}));

TEST(ProgramOptions, UsageNamesEveryOption) {
    std::string_view usage = tavik::Usage();
    for (std::string_view option :
         {"/s", "--idle", "--root", "--window-id", "--help", "XSCREENSAVER_WINDOW", "--output",
          "WAYLAND_DISPLAY", "DISPLAY", "TAVIK_DISPLAY"})
        EXPECT_NE(usage.find(option), std::string_view::npos) << option;
}

// The output is the program's own option: the form never sees it, wherever it stands.
TEST(ProgramOptions, OutputNamesTheSaversOutput) {
    // The option stands before "/s" once and after it once, with one dash and with two.
    for (std::vector<std::string_view> args :
         {std::vector<std::string_view>{"tavik", "--output", "DP-1", "/s"},
          std::vector<std::string_view>{"tavik", "/s", "-output", "DP-1"}}) {
        ProgramOptions options = tavik::ReadProgramOptions(args, nullptr);
        EXPECT_EQ(options.mode, Mode::Saver);
        EXPECT_EQ(options.output, "DP-1");
        // "/s" is still argument 1, although in the first line it was the third after the
        // program's name: the option and its value are both taken out.
        EXPECT_EQ(forms::ParamStr(options.formCommandLine, 1), "/s");
    }
    // Here the option comes last with no value to take, which makes the whole line invalid.
    std::vector<std::string_view> bare{"tavik", "/s", "--output"};
    EXPECT_EQ(tavik::ReadProgramOptions(bare, nullptr).mode, Mode::Invalid);
}

// The idle watcher takes whole minutes, up to a day's, and no option but the saver's output.
TEST(ProgramOptions, IdleTakesWholeMinutesAndTheOutputAlone) {
    // For rows that are not idle, minutes is 0 and is compared too, while output is left empty and
    // not compared.
    struct IdleCase {
        std::vector<std::string_view> args;
        Mode mode;
        unsigned minutes;
        std::string output;
    };
    // 1440 is 24 times 60, the last value accepted. 4294967301 is 2 to the 32nd plus 5, so a
    // conversion that wrapped at 32 bits would take it for a valid 5. Saver and hack options are
    // refused beside --idle, but --help wins over it and leaves the minutes at 0.
    const IdleCase cases[] = {
        {{"--idle", "5"}, Mode::Idle, 5, ""},
        {{"-idle", "1"}, Mode::Idle, 1, ""},
        {{"--idle", "1440"}, Mode::Idle, 1440, ""},
        {{"--output", "DP-2", "--idle", "10"}, Mode::Idle, 10, "DP-2"},
        {{"--idle", "10", "-output", "DP-2"}, Mode::Idle, 10, "DP-2"},
        {{"--idle"}, Mode::Invalid, 0, ""},
        {{"--idle", ""}, Mode::Invalid, 0, ""},
        {{"--idle", "0"}, Mode::Invalid, 0, ""},
        {{"--idle", "1441"}, Mode::Invalid, 0, ""},
        {{"--idle", "-5"}, Mode::Invalid, 0, ""},
        {{"--idle", "+5"}, Mode::Invalid, 0, ""},
        {{"--idle", "5m"}, Mode::Invalid, 0, ""},
        {{"--idle", "4294967301"}, Mode::Invalid, 0, ""},
        {{"--idle", "5", "/s"}, Mode::Invalid, 0, ""},
        {{"/s", "--idle", "5"}, Mode::Invalid, 0, ""},
        {{"--idle", "5", "--root"}, Mode::Invalid, 0, ""},
        {{"--idle", "5", "--help"}, Mode::Help, 0, ""},
    };
    for (const IdleCase& c : cases) {
        // Wrapped as an OptionsCase so that Read and PrintTo serve here as well; its first
        // argument is not checked.
        OptionsCase options{c.args, nullptr, c.mode, ""};
        SCOPED_TRACE(testing::PrintToString(options));
        ProgramOptions read = Read(options);
        EXPECT_EQ(read.mode, c.mode) << read.error;
        // Compared in every mode, so a refused value such as 1441 must not be left behind in the
        // result.
        EXPECT_EQ(read.idleMinutes, c.minutes);
        if (c.mode == Mode::Idle) {
            EXPECT_EQ(read.output, c.output);
        }
        if (c.mode == Mode::Invalid) {
            EXPECT_EQ(read.error.find('\n'), std::string::npos) << "one line";
        }
    }
}
