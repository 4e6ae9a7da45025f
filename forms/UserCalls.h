// The window system's side of WinApi.h: the few user32 calls a form's own code makes, which every
// backend answers with Windows' meaning.
#pragma once

#include "forms/Types.h"

#include <cstdint>
#include <string>

namespace forms::platform {

bool getCursorPos(TPoint& point);
// The system's message text for the calling thread's last error, without a trailing line break.
std::string lastErrorText();
std::uintptr_t findWindow(const char* className, const char* windowName);
void showWindowByHandle(std::uintptr_t window, int command);

} // namespace forms::platform
