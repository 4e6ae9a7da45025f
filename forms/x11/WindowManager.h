// What a window manager reads of the program's own windows, and what it is asked: who a window
// is, where it stands and how large it may be, its frame, its states and, full screen, the
// monitors it spans. Without a window manager nobody reads or answers, and nothing needs to.
#pragma once

#include "forms/Platform.h"
#include "forms/host/Backend.h"

#include <X11/Xlib.h>

#include <span>

namespace forms::x11 {

// The window manager's state bits this backend asks for.
enum WmState : unsigned {
    kFullscreen = 1,
    kAbove = 2,
    kMaximizedVert = 4,
    kMaximizedHorz = 8,
};

// Its name, class, process, type and the protocols it follows; before the window is mapped.
void SetIdentity(Window xid, const platform::WindowSpec& spec);
// Where the window asks to stand; a centred one asks to keep its centre there once the frame is
// added, and a fixed size is the only one it takes.
void SetSizeHints(Window xid, TRect rect, bool centred, bool fixedSize);
// The frame: none, or the window manager's own.
void SetDecorations(Window xid, bool framed);
// Asks for the states wanted, where the window had those of had; mapped tells whether the window
// manager already holds them.
void SetWmStates(Window xid, bool mapped, unsigned had, unsigned wanted);
// Asks that a mapped full-screen window span every one of monitors, in the server's order.
void SpanMonitors(Window xid, std::span<const host::Monitor> monitors);
// Whether a window manager that speaks EWMH runs.
bool WindowManagerRuns();

} // namespace forms::x11
