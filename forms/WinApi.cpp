/*
 * Forwards window calls to the backend; CursorPos turns a failed read into an exception.
 */
#include "forms/WinApi.h"

#include "forms/UserCalls.h"

namespace forms::api {

bool GetCursorPos(TPoint& point) { return platform::getCursorPos(point); }

HWND FindWindowA(const char* className, const char* windowName) {
    return platform::findWindow(className, windowName);
}

void ShowWindow(HWND window, int command) {
    // Lets a FindWindowA result be passed straight on, even when nothing was found.
    if (window != 0)
        platform::showWindowByHandle(window, command);
}

} // namespace forms::api

namespace forms {

TPoint CursorPos() {
    TPoint point;
    // The error text is fetched at once, before another call can replace it.
    if (!api::GetCursorPos(point))
        throw EOSError(platform::lastErrorText());
    return point;
}

} // namespace forms
