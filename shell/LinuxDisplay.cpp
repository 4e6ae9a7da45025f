#include "shell/LinuxDisplay.h"

#include "forms/Types.h"
#include "forms/fonts/TextPainter.h"
#include "forms/posix/Wait.h"
#include "forms/wayland/Wayland.h"
#include "forms/x11/X11Session.h"
#include "shell/DisplayChoice.h"

#include <cstdlib>
#include <string_view>

namespace tavik {

namespace {

// TAVIK_X11_NO_SHM=1 sends every pixel through the connection, as to a remote display.
bool SharedMemoryWanted() {
    const char* off = std::getenv("TAVIK_X11_NO_SHM");
    return off == nullptr || *off == '\0' || std::string_view(off) == "0";
}

// The X11 backend, connected through DISPLAY; throws forms::EOSError when it cannot be.
const forms::host::Backend* OpenX11(const ProgramOptions& options) {
    forms::x11::Options x11;
    x11.programName = "tavik";
    x11.sharedMemory = SharedMemoryWanted();
    if (options.mode == ProgramOptions::Mode::Hack) {
        bool window = options.target == ProgramOptions::Target::Window;
        x11.mainWindow = window ? forms::x11::MainWindow::Given : forms::x11::MainWindow::Root;
        x11.givenWindow = options.window;
    }
    return &forms::x11::Open(x11);
}

// The Wayland backend, or null when no compositor answers.
const forms::host::Backend* OpenWayland(const ProgramOptions&) { return forms::wayland::Connect(); }

// Each display system and how to open it: null where nobody answers, so that the next is tried;
// forms::EOSError where one answers but cannot host the program.
struct DisplayOpener {
    DisplaySystem system;
    const forms::host::Backend* (*open)(const ProgramOptions& options);
    const char* silence; // what to say when it is the last tried and nobody answered
};

constexpr DisplayOpener kOpeners[] = {
    {DisplaySystem::Wayland, OpenWayland, "no Wayland compositor answers"},
    {DisplaySystem::X11, OpenX11, "no X server answers"},
};

const DisplayOpener& OpenerOf(DisplaySystem system) {
    for (const DisplayOpener& opener : kOpeners)
        if (opener.system == system)
            return opener;
    throw forms::EOSError("no such display system");
}

const forms::host::Backend& OpenDisplaySystem(const ProgramOptions& options) {
    bool hack = options.mode == ProgramOptions::Mode::Hack;
    std::vector<DisplaySystem> candidates = DisplayCandidates(std::getenv, hack);
    if (candidates.empty())
        throw forms::EOSError("no display: neither WAYLAND_DISPLAY nor DISPLAY names one");
    for (DisplaySystem system : candidates)
        if (const auto* backend = OpenerOf(system).open(options))
            return *backend;
    throw forms::EOSError(OpenerOf(candidates.back()).silence);
}

} // namespace

// SIGTERM and SIGINT close the windows, whichever display system shows them. The start-up window
// shows a label from its first paint, for a tenth of a second; the tens of milliseconds that
// reading the font configuration takes come before it. A hack has no label.
const forms::host::Backend& OpenBackend(const ProgramOptions& options) {
    forms::posix::CatchCloseSignals();
    const forms::host::Backend& backend = OpenDisplaySystem(options);
    if (options.mode == ProgramOptions::Mode::Saver)
        forms::fonts::LoadConfiguration();
    return backend;
}

} // namespace tavik
