// `tavik --idle MINUTES`: the program stays in the session, watches how long its user has been
// idle, and runs the saver, as `tavik /s` runs it, each time the session has been idle that long.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavik {

struct IdleOptions {
    std::uint64_t idleMs = 0;
    // The saver's command line: the program's name, /s, and its own options.
    std::vector<std::string> saverCommand;
};

// Watches until SIGTERM or SIGINT, which end a running saver too: status 0. Throws
// forms::EOSError with a one-line reason when the session offers no idle time to watch, or when
// it ends (the display lost, the bus gone).
int RunIdle(const IdleOptions& options);

} // namespace tavik
