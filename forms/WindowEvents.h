// What a window system tells a window's owner, the same for every backend. The rules that Windows
// applies before a form hears of input live here once: a modifier's own press counts as held, a
// Tab without Ctrl or Alt belongs to the window layer, activation reaches the form once, and an
// exception from the form's handlers ends at this boundary and is reported.
#pragma once

#include "forms/Platform.h"
#include "forms/Types.h"

namespace forms::events {

void Activated(WindowOwner* owner);
// A key went down. held: the modifiers and buttons held before this press, as most window systems
// report them.
void KeyDown(WindowOwner* owner, WORD virtualKey, TShiftState held);
void MouseDown(WindowOwner* owner, TMouseButton button, TShiftState held, int x, int y);
void MouseMove(WindowOwner* owner, TShiftState held, int x, int y);
// The window system asks the window to close (its close button, the session's end, a signal).
void CloseRequested(WindowOwner* owner);
// The window system has destroyed the window under its owner: the owner closes.
void Destroyed(WindowOwner* owner);
// The client area must be painted whole now.
void Paint(WindowOwner* owner);
// The window now stands on a screen of that resolution.
void ResolutionChanged(WindowOwner* owner, int pixelsPerInch);
// A timer of the window system ticked.
void TimerTicked(TTimer& timer);

// Runs fn; an exception from it is reported under the application's title and goes no further.
// For the window system's callbacks, which have no caller left to hand an exception to.
void AtBoundary(void (*fn)(void*), void* context);
template <class Fn> void AtBoundary(Fn&& fn) {
    AtBoundary([](void* f) { (*static_cast<Fn*>(f))(); }, &fn);
}

} // namespace forms::events
