// Any bytes as the process's command line: the split must agree with a plain reading of the rule,
// and the program must start the saver at its first tick exactly when that reading says so. The
// reading itself is first held against the shared table of command-line cases.
#include "forms/CommandLine.h"
#include "shell/SimProgram.h"
#include "tests/CommandLineCases.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using tavik::fuzz::Fail;

namespace {

// The pieces of a command line, read straight from the rule and written apart from the form
// library: the line stops at its first NUL; outside a quoted stretch any run of characters 0x01
// to 0x20 separates two pieces; a double quote opens or closes a quoted stretch, inside which
// those characters belong to the piece; the quotes themselves are dropped.
std::vector<std::string> Pieces(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    std::vector<std::string> pieces;
    bool inPiece = false;
    bool quoted = false;
    for (char c : line) {
        if (static_cast<unsigned char>(c) <= 0x20 && !quoted) {
            inPiece = false;
            continue;
        }
        if (!inPiece) {
            pieces.emplace_back();
            inPiece = true;
        }
        if (c == '"')
            quoted = !quoted;
        else
            pieces.back() += c;
    }
    return pieces;
}

std::string Shown(std::string_view text) {
    std::string shown;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return "\"" + shown + "\"";
}

// Whether the reading says the program saves: its first argument is s or /s in either case.
bool Saves(const std::vector<std::string>& pieces) {
    const std::string argument = pieces.size() > 1 ? pieces[1] : "";
    return argument == "s" || argument == "S" || argument == "/s" || argument == "/S";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const auto& c : tavik::testing::LoadCommandLineCases()) {
        const std::string line = tavik::testing::CommandLineOf("C:\\Tavik.scr", c);
        if (Saves(Pieces(line)) != c.saves)
            Fail("the reading of " + Shown(line) + " disagrees with the table of cases");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> pieces = Pieces(line);
    for (int index = 0; index <= int(pieces.size()) + 1; ++index) {
        std::string expected = std::size_t(index) < pieces.size() ? pieces[std::size_t(index)] : "";
        std::string split = forms::ParamStr(line, index);
        if (split != expected)
            Fail("piece " + std::to_string(index) + " of " + Shown(line) + " is " + Shown(split) +
                 ", not " + Shown(expected));
    }

    const bool starts = Saves(pieces);

    tavik::SimProgram program({64, 48, line, true});
    auto& world = program.World();
    world.Advance(99);
    if (program.Ended() || program.Form().Running)
        Fail(Shown(line) + " decided before the first tick");
    world.Advance(1);
    if (program.Form().Running != starts)
        Fail(Shown(line) + (starts ? " does not start the saver" : " starts the saver"));
    if (program.Ended() == starts)
        Fail(Shown(line) + (starts ? " ends the program at the first tick" : " keeps running"));
    if (!world.ErrorReports().empty())
        Fail(Shown(line) + " gives an error report: " + world.ErrorReports().front().text);
    return 0;
}
