// The form library's host on a Wayland compositor.
#pragma once

#include "forms/host/Backend.h"

struct wl_display;

namespace forms::wayland {

// Connects to the compositor that WAYLAND_SOCKET or WAYLAND_DISPLAY names and returns the
// backend's table; null when none answers within a few seconds. Throws forms::EOSError with a
// one-line reason when one answers but cannot host the program.
const host::Backend* Connect();

// Whether a compositor answers the first question on a new connection within a few seconds: a
// socket nobody serves counts as no compositor.
bool Answers(wl_display* display);

} // namespace forms::wayland
