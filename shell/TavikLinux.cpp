// Tavik's program entry on Linux: the saver on Wayland or on X11, whichever session it finds, or
// as an XScreenSaver hack drawing into a window it is given, which is X11's alone.
#include "forms/Forms.h"
#include "forms/host/Host.h"
#include "forms/wayland/Wayland.h"
#include "forms/x11/X11Session.h"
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

// TAVIK_X11_NO_SHM=1 sends every pixel through the connection, as to a remote display.
bool SharedMemoryWanted() {
    const char* off = std::getenv("TAVIK_X11_NO_SHM");
    return off == nullptr || *off == '\0' || std::string_view(off) == "0";
}

// The X11 backend, connected through DISPLAY; throws forms::EOSError when it cannot be.
const forms::host::Backend& OpenX11(const tavik::ProgramOptions& options) {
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
    return forms::x11::Open(x11);
}

// The first display system that answers, open; throws with a one-line reason when none does.
const forms::host::Backend& OpenBackend(const tavik::ProgramOptions& options) {
    bool hack = options.mode == tavik::ProgramOptions::Mode::Hack;
    std::vector<tavik::DisplaySystem> candidates = tavik::DisplayCandidates(std::getenv, hack);
    if (candidates.empty())
        throw forms::EOSError("no display: neither WAYLAND_DISPLAY nor DISPLAY names one");
    for (tavik::DisplaySystem system : candidates) {
        if (system == tavik::DisplaySystem::X11)
            return OpenX11(options);
        if (const auto* backend = forms::wayland::Connect({options.output}))
            return *backend;
    }
    // X11 was not to be tried: DISPLAY is unset, or TAVIK_DISPLAY chose Wayland.
    throw forms::EOSError("no Wayland compositor answers");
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
        forms::host::Session session(OpenBackend(options), host);
        return RunForms(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
        return 1;
    }
}
