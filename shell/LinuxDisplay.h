// Opening the display system the Linux program runs on, as DisplayChoice.h chooses it, for
// `tavik` and the bench programs alike.
#pragma once

#include "forms/host/Backend.h"
#include "shell/ProgramOptions.h"

namespace tavik {

// The first display system that answers, open, with the font configuration read for a program
// that shows its start-up window; throws forms::EOSError with a one-line reason when none does.
const forms::host::Backend& OpenBackend(const ProgramOptions& options);

} // namespace tavik
