/*
 * Refuses every request for the X11 backend by throwing forms::EOSError.
 */
#include "forms/Types.h"
#include "shell/LinuxDisplay.h"
namespace tavik {
const forms::host::Backend& OpenX11(const ProgramOptions&) {
    throw forms::EOSError("X11 is not in this build yet");
}
} // namespace tavik
