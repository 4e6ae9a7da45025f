// The tables of cases that the tests of every backend play (tests/*-cases.txt): one case a line,
// its outcome first (one of two words), then what the case does; lines that are empty or begin
// with # say nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavik::testing {

struct CaseRow {
    bool outcome;     // true for the first of the two words
    std::string rest; // after the outcome and the blanks that follow it
};

// Throws std::invalid_argument on an outcome that is neither word.
std::vector<CaseRow> ReadCaseTable(std::string_view text, std::string_view yes,
                                   std::string_view no);

} // namespace tavik::testing
