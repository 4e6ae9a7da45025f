// Tavik's program entry on Linux: the saver on X11 as its own full-screen window, or as an
// XScreenSaver hack drawing into a window it is given.
#include "forms/Forms.h"
#include "forms/x11/X11Session.h"
#include "saver/MainUnit.h"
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

forms::x11::SessionOptions SessionFor(const tavik::ProgramOptions& options) {
    forms::x11::SessionOptions session;
    session.programName = kProgram;
    session.commandLine = options.formCommandLine;
    session.resources.emplace("TMAIN", tavik::MainDescription());
    if (options.mode == tavik::ProgramOptions::Mode::Hack) {
        bool window = options.target == tavik::ProgramOptions::Target::Window;
        session.host = window ? forms::x11::HostKind::Given : forms::x11::HostKind::Root;
        session.hostWindow = options.window;
    }
    return session;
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
        forms::x11::Session session(SessionFor(options));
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
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
        return 1;
    }
    return 0;
}
