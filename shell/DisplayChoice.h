// Which display system the Linux program runs on: the one TAVIK_DISPLAY names (wayland or x11);
// else Wayland where WAYLAND_SOCKET or WAYLAND_DISPLAY is set, and X11 through DISPLAY where
// none of those answers. XScreenSaver's hack mode draws into an X window, so it is X11's.
#pragma once

#include <vector>

namespace tavik {

enum class DisplaySystem { Wayland, X11 };

using Environment = char* (*)(const char* name);

// The display systems to try, in order; none: no display is named.
std::vector<DisplaySystem> DisplayCandidates(Environment environment, bool hack);

} // namespace tavik
