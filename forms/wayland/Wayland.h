// The form library's host on a Wayland compositor.
#pragma once

#include "forms/host/Backend.h"

#include <string>

struct wl_display;

namespace forms::wayland {

struct Options {
    // The output the saver's window takes, by the compositor's name for it (HEADLESS-1, DP-1);
    // empty: the first output the compositor lists.
    std::string saverOutput;
};

// Connects to the compositor that WAYLAND_SOCKET or WAYLAND_DISPLAY names and returns the
// backend's table; null when none answers within a few seconds. Throws forms::EOSError with a
// one-line reason when one answers but cannot host the program.
const host::Backend* Connect(const Options& options);

// Whether a compositor answers the first question on a new connection within a few seconds: a
// socket nobody serves counts as no compositor.
bool Answers(wl_display* display);

} // namespace forms::wayland
