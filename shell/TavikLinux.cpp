// Tavik's program entry on Linux: the saver on Wayland or on X11, whichever session it finds, or
// as an XScreenSaver hack drawing into a window it is given, which is X11's alone.
#include "forms/Forms.h"
#include "forms/host/Host.h"
#include "saver/MainUnit.h"
#include "shell/LinuxDisplay.h"
#include "shell/ProgramOptions.h"
#include "shell/StartUp.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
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
