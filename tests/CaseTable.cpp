/*
 * Turns the text of a case table into rows in line order, and gives up with an exception at the
 * first unknown outcome.
 */
#include "tests/CaseTable.h"

#include <sstream>
#include <stdexcept>

namespace tavik::testing {

std::vector<CaseRow> ReadCaseTable(std::string_view text, std::string_view yes,
                                   std::string_view no) {
    std::vector<CaseRow> rows;
    std::stringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::stringstream words(line);
        std::string outcome;
        // An outcome alone leaves rest empty. A line of blanks is not skipped above and fails
        // below with an empty outcome.
        words >> outcome >> std::ws;
        if (outcome != yes && outcome != no)
            throw std::invalid_argument("unknown outcome " + outcome);
        CaseRow row{outcome == yes, {}};
        std::getline(words, row.rest);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tavik::testing
