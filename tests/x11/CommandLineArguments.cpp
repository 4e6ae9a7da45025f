// command-line-arguments: the shared table of command lines (tests/command-line-cases.txt) as
// the arguments a Linux program is started with: each case's command line split into its pieces
// by the rule the Windows program reads it with, the program's path left out. One case a line:
// "saves" or "ends", then each argument quoted for the shell.
#include "forms/CommandLine.h"
#include "tests/CommandLineCases.h"

#include <cstdio>
#include <string>

namespace {

// A word the shell reads back as exactly this text.
std::string Quoted(const std::string& text) {
    std::string word = "'";
    for (char c : text) {
        if (c == '\'')
            word.append("'\\''");
        else
            word.append(1, c);
    }
    word.append(1, '\'');
    return word;
}

// Piece numbers of the command line's arguments. An argument may be empty (""), so the end is
// found by a last piece put after them.
constexpr const char* kEnd = "end-of-the-arguments";
constexpr int kMostArguments = 64;

} // namespace

int main() {
    for (const auto& c : tavik::testing::LoadCommandLineCases()) {
        std::string line = tavik::testing::CommandLineOf("tavik", c) + " " + kEnd;
        std::string words = c.saves ? "saves" : "ends";
        for (int i = 1; i < kMostArguments; ++i) {
            std::string piece = forms::ParamStr(line, i);
            if (piece == kEnd)
                break;
            words.append(1, ' ').append(Quoted(piece));
        }
        std::puts(words.c_str());
    }
    return 0;
}
