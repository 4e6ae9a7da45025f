// Splitting a process command line into its pieces, as the classic form libraries' ParamStr does.
#pragma once

#include <string>
#include <string_view>

namespace forms {

// Piece index of the command line (0 is the program path): pieces are separated by runs of
// characters 0x01 to 0x20; a double-quoted stretch keeps its spaces inside the piece, and the
// quote characters themselves are dropped. Empty when there is no such piece.
std::string ParamStr(std::string_view commandLine, int index);

} // namespace forms
