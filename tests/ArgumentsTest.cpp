// The tools' one reader of --size: what it takes, what it refuses, and where it leaves the next
// argument.
#include "tools/Arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using tools::OptionRead;

// One call of the reader and what must come of it; width and height stay 0 in rows that aren't
// taken, where nothing compares them.
struct SizeOptionCase {
    const char* name;
    std::vector<std::string> arguments; // after the program's name; the first is read
    // A size already read before this call; the Again row sets 640x480 here, and a second --size
    // is then refused with the index still on 1.
    std::optional<tools::ScreenSize> before;
    OptionRead read;
    // 1 is the option itself, 2 its value: a malformed value such as 0x480 is refused with the
    // index already on it.
    int next;                  // the index the reader leaves on
    int width = 0, height = 0; // the size read, when taken
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const SizeOptionCase& c, std::ostream* out) { *out << c.name; }

class SizeOption : public testing::TestWithParam<SizeOptionCase> {};

TEST_P(SizeOption, TakesOneWellFormedSizeOnce) {
    const SizeOptionCase& c = GetParam();
    std::vector<std::string> strings{"tool"};
    strings.insert(strings.end(), c.arguments.begin(), c.arguments.end());
    // Filled only once strings is complete, since growing that vector could move the strings and
    // leave these pointers dangling.
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    std::optional<tools::ScreenSize> size = c.before;
    int i = 1;
    EXPECT_EQ(tools::ReadSizeOption(int(argv.size()), argv.data(), i, size), c.read);
    EXPECT_EQ(i, c.next);
    if (c.read == OptionRead::Taken) {
        // Must be an ASSERT: it leaves the test before the lines below dereference an empty
        // optional.
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
}

// The names become part of the test names, so each must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Tools, SizeOption,
    testing::Values(
        SizeOptionCase{
            "Taken", {"--size", "640x480", "out.png"}, {}, OptionRead::Taken, 2, 640, 480},
        SizeOptionCase{
            "Largest", {"--size", "16384x16384"}, {}, OptionRead::Taken, 2, 16384, 16384},
        SizeOptionCase{"Other", {"--frames", "640x480"}, {}, OptionRead::Other, 1},
        SizeOptionCase{"NoValue", {"--size"}, {}, OptionRead::Refused, 1},
        SizeOptionCase{
            "Again", {"--size", "20x20"}, tools::ScreenSize{640, 480}, OptionRead::Refused, 1},
        SizeOptionCase{"ZeroWidth", {"--size", "0x480"}, {}, OptionRead::Refused, 2},
        SizeOptionCase{"TooHigh", {"--size", "640x16385"}, {}, OptionRead::Refused, 2},
        SizeOptionCase{"OneSide", {"--size", "640"}, {}, OptionRead::Refused, 2},
        SizeOptionCase{"ThreeSides", {"--size", "640x480x2"}, {}, OptionRead::Refused, 2},
        SizeOptionCase{"Signed", {"--size", "+640x480"}, {}, OptionRead::Refused, 2}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
