// Tavik's program entry on Linux: the saver on Wayland or on X11, whichever session it finds, or
// as an XScreenSaver hack drawing into a window it is given, which is X11's alone.
#include "forms/Forms.h"
#include "forms/host/Host.h"
#include "saver/MainUnit.h"
#include "shell/IdleSaver.h"
#include "shell/LinuxDisplay.h"
#include "shell/ProgramOptions.h"
#include "shell/StartUp.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {
std::string_view MainDescription();
}

namespace {

constexpr const char* kProgram = "tavik";

forms::host::Options HostOptions(const tavik::ProgramOptions& options) {
    forms::host::Options host;
    host.programName = kProgram;
    host.commandLine = options.formCommandLine;
    host.saverMonitor = options.output;
    host.resources.emplace("TMAIN", tavik::MainDescription());
    return host;
}

int RunForms(const tavik::ProgramOptions& options) {
    forms::TApplication application;
    if (!tavik::StartUp(application, Main))
        return 1;
    if (options.mode == tavik::ProgramOptions::Mode::Hack) {
        // The window is the saver's surface from the first moment: there is no start-up
        // window to show, so the start-up tick comes at once.
        application.ShowMainForm();
        Main->TimerStart->Tick();
    }
    application.Run();
    return 0;
}

// The saver the idle watcher runs is this program with /s and the watcher's own output. The tests
// count the idle time in seconds, through TAVIK_IDLE_SECONDS.
tavik::IdleOptions IdleOptionsOf(const tavik::ProgramOptions& options, std::string_view program) {
    tavik::IdleOptions idle;
    idle.idleMs = std::uint64_t(options.idleMinutes) * 60'000;
    if (const char* seconds = std::getenv("TAVIK_IDLE_SECONDS"); seconds != nullptr && *seconds)
        idle.idleMs = std::strtoull(seconds, nullptr, 10) * 1000;
    idle.saverCommand = {std::string(program), "/s"};
    if (!options.output.empty())
        idle.saverCommand.insert(idle.saverCommand.end(), {"--output", options.output});
    return idle;
}

int RunIdle(const tavik::ProgramOptions& options, std::string_view program) {
    try {
        return tavik::RunIdle(IdleOptionsOf(options, program));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv, argv + argc);
    tavik::ProgramOptions options =
        tavik::ReadProgramOptions(args, std::getenv("XSCREENSAVER_WINDOW"));
    switch (options.mode) {
    case tavik::ProgramOptions::Mode::Help:
        std::fputs(tavik::Usage().data(), stdout);
        return 0;
    case tavik::ProgramOptions::Mode::Invalid:
        std::fprintf(stderr, "%s: %s\n", kProgram, options.error.c_str());
        return 1;
    case tavik::ProgramOptions::Mode::Idle:
        return RunIdle(options, args[0]);
    case tavik::ProgramOptions::Mode::Saver:
    case tavik::ProgramOptions::Mode::Hack:
        break;
    }
    try {
        forms::host::Options host = HostOptions(options);
        forms::host::Session session(tavik::OpenBackend(options), host);
        return RunForms(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
        return 1;
    }
}
