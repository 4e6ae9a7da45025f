/*
 * Turns the argument list into one ProgramOptions value that says which mode to run and with what.
 * ReadProgramOptions first walks the arguments and collects what it finds, then settles the mode:
 * idle before hack, and the form's own rule when neither was asked for. Bad input comes back as
 * Mode::Invalid with a one-line error, and the number parsers report failure as an empty optional.
 * Piece and Joined rebuild a single command line for the form, quoting arguments so that each
 * stays one piece.
 */
#include "shell/ProgramOptions.h"

#include <charconv>
#include <vector>

namespace tavik {

namespace {

constexpr std::string_view kSaverStart = "/s";
// Window ids travel in 32 bits on the wire.
constexpr unsigned long kLargestWindowId = 0xFFFFFFFFul;
constexpr unsigned kMinutesInADay = 24 * 60;

// XScreenSaver's hacks take their options with one dash or two.
bool IsOption(std::string_view arg, std::string_view name) {
    // Two dashes are tested first: "--root" also starts with one dash, and removing just that
    // would leave "-root", which matches no name.
    if (arg.starts_with("--"))
        arg.remove_prefix(2);
    else if (arg.starts_with("-"))
        arg.remove_prefix(1);
    else
        return false;
    return arg == name;
}

// A piece of the form's command line: quoted where it holds what would otherwise split it.
std::string Piece(std::string_view arg) {
    // An empty argument is quoted as well, or it would vanish between two spaces and the later
    // ones would move up a place.
    bool splits = arg.empty();
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // pass for a control character.
    for (char c : arg)
        splits = splits || (c != '\0' && static_cast<unsigned char>(c) <= 0x20);
    if (!splits)
        return std::string(arg);
    std::string piece;
    piece.reserve(arg.size() + 2);
    piece.append(1, '"').append(arg).append(1, '"');
    return piece;
}

std::string Joined(std::span<const std::string_view> args) {
    // With no arguments at all a fixed name takes the first place, so the line still begins with a
    // program name.
    std::string line = Piece(args.empty() ? "tavik" : args[0]);
    for (std::string_view arg : args.subspan(args.empty() ? 0 : 1))
        line.append(1, ' ').append(Piece(arg));
    return line;
}

ProgramOptions Invalid(std::string error) {
    ProgramOptions options;
    options.mode = ProgramOptions::Mode::Invalid;
    options.error = std::move(error);
    return options;
}

} // namespace

std::optional<unsigned> ParseIdleMinutes(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not a digit, so the end test is what rejects
    // "5m". Zero, 1441 and numbers too large for the type are refused too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 ||
        value > kMinutesInADay)
        return std::nullopt;
    return value;
}

std::optional<unsigned long> ParseWindowId(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The empty test comes first because text[0] may not be read otherwise, as when "0x" has lost
    // its prefix. "0x1F" gives 31, while "010" has no hexadecimal prefix and gives 10.
    if (text.empty() || text[0] == '+' || text[0] == '-' || error != std::errc() ||
        end != text.data() + text.size() || value == 0 || value > kLargestWindowId)
        return std::nullopt;
    return value;
}

ProgramOptions ReadProgramOptions(std::span<const std::string_view> args,
                                  const char* xscreensaverWindow) {
    bool hack = false;
    std::optional<unsigned> idleMinutes;
    std::optional<unsigned long> window;
    std::optional<std::string_view> other;
    std::string output;
    // The form reads its command line without the options that are the program's own.
    std::vector<std::string_view> formArgs(args.begin(), args.begin() + (args.empty() ? 0 : 1));
    // Starts at 1 because args[0] is the program's name. Where an option is given twice, the later
    // value replaces the earlier.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Handled before the argument is added to formArgs, so that "tavik --output DP-1 /s"
        // reaches the form as "tavik /s" and "/s" is still its first argument.
        if (IsOption(arg, "output")) {
            if (i + 1 == args.size() || args[i + 1].empty())
                return Invalid(std::string(arg) + " needs an output's name");
            output = args[++i];
            continue;
        }
        formArgs.push_back(arg);
        // Returns at once: arguments after it are not checked, but an error before it has already
        // been reported.
        if (IsOption(arg, "help")) {
            ProgramOptions help;
            help.mode = ProgramOptions::Mode::Help;
            return help;
        }
        if (IsOption(arg, "idle")) {
            if (i + 1 == args.size())
                return Invalid(std::string(arg) + " needs the minutes without input");
            // Advancing i consumes the value, which would otherwise be taken for an unknown
            // argument on the next turn.
            idleMinutes = ParseIdleMinutes(args[++i]);
            if (!idleMinutes)
                return Invalid("bad idle time '" + std::string(args[i]) +
                               "': whole minutes, from 1 to 1440");
        } else if (IsOption(arg, "root")) {
            hack = true;
        } else if (IsOption(arg, "window-id")) {
            hack = true;
            if (i + 1 == args.size())
                return Invalid(std::string(arg) + " needs a window id");
            window = ParseWindowId(args[++i]);
            if (!window)
                return Invalid("bad window id '" + std::string(args[i]) + "'");
        } else if (!other) {
            // The first unknown argument is kept, not refused, because whether it is an error
            // depends on the mode, and a later option may still change that.
            other = arg;
        }
    }

    ProgramOptions options;
    options.output = output;
    if (idleMinutes) {
        // An idle run starts the saver itself, so "--idle 5 /s" is refused here rather than half
        // obeyed.
        if (hack || other)
            return Invalid("--idle takes no other option but --output; see --help");
        options.mode = ProgramOptions::Mode::Idle;
        options.idleMinutes = *idleMinutes;
        return options;
    }
    if (!hack) {
        // Unknown arguments are no error in this mode; they are passed on and the form decides by
        // the first.
        options.formCommandLine = Joined(formArgs);
        return options;
    }
    if (other)
        return Invalid("unknown option '" + std::string(*other) + "' for a hack; see --help");
    options.mode = ProgramOptions::Mode::Hack;
    // The form gets the start argument whatever options the hack was given, so it goes straight
    // into saver mode. args[0] exists here, since hack is set only by an argument after it.
    options.formCommandLine = Piece(args[0]).append(1, ' ').append(kSaverStart);
    // An id on the command line wins over the environment's, which is then not even parsed. If
    // neither gives one, the target stays the root window.
    if (!window && xscreensaverWindow != nullptr && *xscreensaverWindow != '\0') {
        window = ParseWindowId(xscreensaverWindow);
        if (!window)
            return Invalid("bad window id '" + std::string(xscreensaverWindow) +
                           "' in XSCREENSAVER_WINDOW");
    }
    if (window) {
        options.target = ProgramOptions::Target::Window;
        options.window = *window;
    }
    return options;
}

std::string_view Usage() {
    // The view points into a string literal, so it stays valid for the whole run.
    return "usage: tavik [--output NAME] [/s | --idle MINUTES | --root | --window-id ID | --help]\n"
           "  /s, /S, s, S     the saver, full screen, until a key, a button or a move of\n"
           "                   the pointer\n"
           "  --output NAME    the monitor the saver draws on: on Wayland the output as the\n"
           "                   compositor names it (e.g. DP-1), on X11 the monitor as\n"
           "                   xrandr --listmonitors names it; by default the primary one,\n"
           "                   else the first listed. Every other monitor shows black.\n"
           "  --idle MINUTES   stay in the session and run the saver, as /s does, after\n"
           "                   MINUTES without input, again and again; ends on SIGTERM\n"
           "  --root           as an XScreenSaver hack: draw into $XSCREENSAVER_WINDOW, or\n"
           "                   into the root window when it is not set\n"
           "  --window-id ID   as an XScreenSaver hack: draw into window ID (decimal, or\n"
           "                   hexadecimal after 0x)\n"
           "  --help           this text\n"
           "One dash works as well as two. Any other first argument shows the start-up window\n"
           "for a tenth of a second and ends.\n"
           "It runs on Wayland when WAYLAND_DISPLAY or WAYLAND_SOCKET names a compositor that\n"
           "answers, else on X11 through DISPLAY; TAVIK_DISPLAY=wayland or TAVIK_DISPLAY=x11\n"
           "chooses one. The hack options are XScreenSaver's and run on X11.\n";
}

} // namespace tavik
