// Which monitor shows the saver and which show black, decided once for every window system. The
// window systems only carry the roles out: the saver's window stands on its monitor, every other
// monitor is covered in black, and input on any of them reaches the saver's window.
#pragma once

#include "forms/Types.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace forms {

// One monitor of the screen, as a window system reports it.
struct Monitor {
    std::string name; // the display system's, e.g. DP-1, HEADLESS-1 or \\.\DISPLAY2
    // Its place and size in device pixels. Where the display system places monitors in a space of
    // its own units (Wayland's logical space), the corner is there and only the size is in pixels.
    // On Windows the primary's corner is 0,0, and a monitor left of or above it has negative
    // coordinates.
    TRect rect;
    double scale = 1.0; // device pixels per unit of the display system's own space
    bool primary = false;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

enum class MonitorRole { Saver, Black };

// The saver's monitor: the one named (chosen, when not empty), else the primary, else the first.
// monitors.size() when there is none: no monitors, or none of the chosen name.
std::size_t SaverMonitorIndex(std::span<const Monitor> monitors, std::string_view chosen);

// The role of monitors[index]: the saver's monitor shows the saver, every other one black.
MonitorRole RoleOf(std::span<const Monitor> monitors, std::size_t index, std::string_view chosen);

} // namespace forms
