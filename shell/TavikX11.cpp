// Tavik's program entry on Linux: the saver on X11 as its own full-screen window, or as an
// XScreenSaver hack drawing into a window it is given.
#include "forms/Forms.h"
#include "forms/host/Host.h"
#include "forms/x11/X11Session.h"
#include "saver/MainUnit.h"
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

// TAVIK_X11_NO_SHM=1 sends every pixel through the connection, as to a remote display.
bool SharedMemoryWanted() {
    const char* off = std::getenv("TAVIK_X11_NO_SHM");
    return off == nullptr || *off == '\0' || std::string_view(off) == "0";
}

forms::x11::Options X11OptionsFor(const tavik::ProgramOptions& options) {
    forms::x11::Options x11;
    x11.programName = kProgram;
    x11.sharedMemory = SharedMemoryWanted();
    if (options.mode == tavik::ProgramOptions::Mode::Hack) {
        bool window = options.target == tavik::ProgramOptions::Target::Window;
        x11.host = window ? forms::x11::HostKind::Given : forms::x11::HostKind::Root;
        x11.hostWindow = options.window;
    } else {
        // The start-up window shows a label from its first paint, for a tenth of a second; the
        // tens of milliseconds that reading the font configuration takes come before it.
        x11.loadFontsNow = true;
    }
    return x11;
}

forms::host::Options HostOptionsFor(const tavik::ProgramOptions& options) {
    forms::host::Options host;
    host.programName = kProgram;
    host.commandLine = options.formCommandLine;
    host.resources.emplace("TMAIN", tavik::MainDescription());
    return host;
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
        const forms::host::Options hostOptions = HostOptionsFor(options);
        forms::host::Session session(forms::x11::Open(X11OptionsFor(options)), hostOptions);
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
