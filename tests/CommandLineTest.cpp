/*
 * Checks how ParamStr cuts a command line into pieces: what separates them, what quotes do and
 * where the line ends.
 */
#include "forms/CommandLine.h"

#include <gtest/gtest.h>

using forms::ParamStr;

struct SplitCase {
    std::string line;
    std::string first; // piece 1
    std::string second;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << testing::PrintToString(c.line); }

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, FirstAndSecondPieces) {
    EXPECT_EQ(ParamStr(GetParam().line, 1), GetParam().first);
    EXPECT_EQ(ParamStr(GetParam().line, 2), GetParam().second);
}

// Quotes can join text within a piece, so "a b"c gives a bc, and an empty pair still counts as a
// piece. The byte 1 separates like a blank. The length 16 keeps the zero byte and the /c after it
// in the string, to show that splitting stops at that byte.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Split,
    testing::Values(SplitCase{"Tavik.scr /s", "/s", ""}, SplitCase{"Tavik.scr", "", ""},
                    SplitCase{"", "", ""}, SplitCase{"Tavik.scr   ", "", ""},
                    SplitCase{"\"C:\\Program Files\\Tavik.scr\" /p 1234", "/p", "1234"},
                    SplitCase{"Tavik.scr \"/s\"", "/s", ""},
                    SplitCase{"Tavik.scr \"a b\"c d", "a bc", "d"},
                    SplitCase{"Tavik.scr\t/s\x01x", "/s", "x"},
                    SplitCase{"Tavik.scr \"unbalanced  quote", "unbalanced  quote", ""},
                    SplitCase{"Tavik.scr \"\" /s", "", "/s"},
                    SplitCase{std::string("Tavik.scr /s\0 /c", 16), "/s", ""},
                    SplitCase{"Tavik.scr \xC5\x99 x", "\xC5\x99", "x"}));
