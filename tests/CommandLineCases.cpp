/*
 * Builds the command-line cases from the shared table, whose outcome words are "saves" and "ends",
 * and joins a case's tail to a program path.
 */
#include "tests/CommandLineCases.h"

#include "tests/CaseTable.h"

#include <stdexcept>

namespace tavik {
std::string_view CommandLineCasesText();
}

namespace tavik::testing {

namespace {

// The text between the brackets, with \t made a tab.
std::string TailOf(const std::string& written) {
    // The first [ and the last ] delimit the tail, so it may hold brackets itself.
    std::size_t open = written.find('[');
    std::size_t close = written.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open)
        throw std::invalid_argument("no [tail] in " + written);
    std::string tail;
    for (std::size_t i = open + 1; i < close; ++i) {
        // Only \t is an escape; a backslash before another character stays as written.
        if (written[i] == '\\' && i + 1 < close && written[i + 1] == 't') {
            tail += '\t';
            ++i;
        } else {
            tail += written[i];
        }
    }
    return tail;
}

} // namespace

std::vector<CommandLineCase> LoadCommandLineCases() {
    std::vector<CommandLineCase> cases;
    for (const CaseRow& row : ReadCaseTable(CommandLineCasesText(), "saves", "ends"))
        cases.push_back({row.outcome, TailOf(row.rest)});
    return cases;
}

// No blank is added: the tail brings its own, as " /s" does.
std::string CommandLineOf(const std::string& path, const CommandLineCase& c) {
    return "\"" + path + "\"" + c.tail;
}

} // namespace tavik::testing
