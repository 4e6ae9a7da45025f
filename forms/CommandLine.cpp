#include "forms/CommandLine.h"

namespace forms {

namespace {

bool IsSeparator(char c) { return c != '\0' && static_cast<unsigned char>(c) <= 0x20; }

// Reads the piece starting at pos into piece (quotes dropped) and returns where it ends.
std::size_t ReadPiece(std::string_view line, std::size_t pos, std::string& piece) {
    bool quoted = false;
    for (; pos < line.size() && line[pos] != '\0'; ++pos) {
        char c = line[pos];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && IsSeparator(c))
            break;
        else
            piece += c;
    }
    return pos;
}

} // namespace

// The command line ends at its first NUL, as a C string would.
std::string ParamStr(std::string_view commandLine, int index) {
    std::size_t pos = 0;
    for (int i = 0;; ++i) {
        while (pos < commandLine.size() && IsSeparator(commandLine[pos]))
            ++pos;
        if (pos >= commandLine.size() || commandLine[pos] == '\0')
            return {};
        std::string piece;
        pos = ReadPiece(commandLine, pos, piece);
        if (i == index)
            return piece;
    }
}

} // namespace forms
