// The display systems the Linux program runs on, one row each, and the choice among them: the
// one TAVIK_DISPLAY names; else, in the table's order, each one a variable of the environment
// names a server of. XScreenSaver's modes draw into a window they are given, on the systems that
// serve them alone. Adding a display system is adding its row; the web build has one row of its
// own, the page, always there.
#pragma once

#include "forms/host/Backend.h"
#include "shell/ProgramOptions.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace tavik {

struct DisplaySystem {
    std::string_view name;              // as TAVIK_DISPLAY names it
    std::array<const char*, 2> namedBy; // the variables that name a server, any one of them set
    bool servesHacks;                   // XScreenSaver's modes
    // Connects to the server the environment names: null when none answers, so that the next is
    // tried; throws forms::EOSError with a one-line reason when one answers but cannot host the
    // program.
    const forms::host::Backend* (*open)(const ProgramOptions& options);
    std::string_view silence; // the line when it is the last tried and none answered
};

std::span<const DisplaySystem> DisplaySystems();

using Environment = char* (*)(const char* name);

// The display systems to try, in order; none: no display is named.
std::vector<const DisplaySystem*> DisplayCandidates(Environment environment, bool hack);

} // namespace tavik
