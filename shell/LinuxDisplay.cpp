#include "shell/LinuxDisplay.h"

#include "forms/Types.h"
#include "forms/fonts/TextPainter.h"
#include "forms/posix/Wait.h"
#include "shell/DisplayChoice.h"

#include <cstdlib>
#include <string>

namespace tavik {

namespace {

const forms::host::Backend& OpenDisplaySystem(const ProgramOptions& options) {
    bool hack = options.mode == ProgramOptions::Mode::Hack;
    std::vector<const DisplaySystem*> candidates = DisplayCandidates(std::getenv, hack);
    if (candidates.empty())
        throw forms::EOSError("no display: neither WAYLAND_DISPLAY nor DISPLAY names one");
    for (const DisplaySystem* system : candidates)
        if (const auto* backend = system->open(options))
            return *backend;
    throw forms::EOSError(std::string(candidates.back()->silence));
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
