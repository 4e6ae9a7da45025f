// The Linux program's command line: the options XScreenSaver's daemon and settings tool pass to
// a hack, or else the Windows saver's rule, which reads the first argument alone.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavik {

struct ProgramOptions {
    enum class Mode {
        Saver,   // the form decides from the first argument, as on Windows
        Hack,    // draw into an existing window at once
        Idle,    // stay in the session and run the saver whenever it has been idle a while
        Help,    // print the usage and end
        Invalid, // say why and end with status 1
    };
    enum class Target { Root, Window };

    Mode mode = Mode::Saver;
    // The command line the form reads: the arguments as its pieces, so that its first argument
    // is the program's. In hack mode, the saver's start argument.
    std::string formCommandLine;
    Target target = Target::Root; // hack mode: the root window, or `window`
    unsigned long window = 0;
    std::string error;  // invalid: one line
    std::string output; // the monitor the saver takes, by name; empty: the primary, or the first
    unsigned idleMinutes = 0; // idle mode: how long without input before the saver starts
};

// args holds argv[0] and the arguments; xscreensaverWindow is the environment's
// XSCREENSAVER_WINDOW, or null when it is not set.
ProgramOptions ReadProgramOptions(std::span<const std::string_view> args,
                                  const char* xscreensaverWindow);

// Minutes of idle time, a whole number from 1 to a day's.
std::optional<unsigned> ParseIdleMinutes(std::string_view text);

// A window id, decimal or hexadecimal after 0x; X has no window 0.
std::optional<unsigned long> ParseWindowId(std::string_view text);

std::string_view Usage();

} // namespace tavik
