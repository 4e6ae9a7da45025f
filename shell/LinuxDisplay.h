// Opening the display system the Linux program runs on, as DisplayChoice.h chooses it, for
// `tavik` and the bench programs alike.
#pragma once

#include "forms/host/Backend.h"
#include "shell/ProgramOptions.h"

namespace tavik {

// The X11 backend, connected through DISPLAY; throws forms::EOSError when it cannot be.
const forms::host::Backend& OpenX11(const ProgramOptions& options);

// The first display system that answers, open, with the font configuration read for a program
// that shows its start-up window; throws forms::EOSError with a one-line reason when none does.
const forms::host::Backend& OpenBackend(const ProgramOptions& options);

} // namespace tavik
