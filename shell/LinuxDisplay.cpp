#include "shell/LinuxDisplay.h"

#include "forms/Types.h"
#include "forms/fonts/TextPainter.h"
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
const forms::host::Backend& OpenX11(const ProgramOptions& options) {
    forms::x11::Options x11;
    x11.programName = "tavik";
    x11.sharedMemory = SharedMemoryWanted();
    if (options.mode == ProgramOptions::Mode::Hack) {
        bool window = options.target == ProgramOptions::Target::Window;
        x11.mainWindow = window ? forms::x11::MainWindow::Given : forms::x11::MainWindow::Root;
        x11.givenWindow = options.window;
    }
    return forms::x11::Open(x11);
}

const forms::host::Backend& OpenDisplaySystem(const ProgramOptions& options) {
    bool hack = options.mode == ProgramOptions::Mode::Hack;
    std::vector<DisplaySystem> candidates = DisplayCandidates(std::getenv, hack);
    if (candidates.empty())
        throw forms::EOSError("no display: neither WAYLAND_DISPLAY nor DISPLAY names one");
    for (DisplaySystem system : candidates) {
        if (system == DisplaySystem::X11)
            return OpenX11(options);
        if (const auto* backend = forms::wayland::Connect())
            return *backend;
    }
    // X11 was not to be tried: DISPLAY is unset, or TAVIK_DISPLAY chose Wayland.
    throw forms::EOSError("no Wayland compositor answers");
}

} // namespace

// The start-up window shows a label from its first paint, for a tenth of a second; the tens of
// milliseconds that reading the font configuration takes come before it. A hack has no label.
const forms::host::Backend& OpenBackend(const ProgramOptions& options) {
    const forms::host::Backend& backend = OpenDisplaySystem(options);
    if (options.mode == ProgramOptions::Mode::Saver)
        forms::fonts::LoadConfiguration();
    return backend;
}

} // namespace tavik
