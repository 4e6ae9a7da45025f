// The shared table of command-line cases (tests/command-line-cases.txt).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tavik::testing {

struct CommandLineCase {
    bool saves = false;
    std::string tail; // what follows the program's quoted path, verbatim
};

inline void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << (c.saves ? "saves on " : "ends on ") << "[";
    for (char ch : c.tail)
        *out << (ch == '\t' ? std::string("\\t") : std::string(1, ch));
    *out << "]";
}

std::vector<CommandLineCase> LoadCommandLineCases();

// The whole command line of a program at that path, quoted, started with the case's tail.
std::string CommandLineOf(const std::string& path, const CommandLineCase& c);

} // namespace tavik::testing
