// The few window-system calls a form's own code makes directly, with the meaning they have on
// Windows, on every backend.
#pragma once

#include "forms/Types.h"

#include <cstdint>

namespace forms::api {

using HWND = std::uintptr_t;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// The pointer's position in screen pixels; false when it cannot be read.
bool GetCursorPos(TPoint& point);
// The top-level window of that class (and title, unless null), or 0 when there is none.
HWND FindWindowA(const char* className, const char* windowName);
// Shows or hides a window at once; a 0 handle does nothing.
void ShowWindow(HWND window, int command);

} // namespace forms::api

namespace forms {

// The pointer's position; throws EOSError with the system's text when it cannot be read.
TPoint CursorPos();

} // namespace forms
