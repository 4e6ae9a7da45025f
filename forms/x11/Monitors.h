// The monitors of the X screen, as the server describes them: RandR 1.5's monitors, else
// Xinerama's heads, else the whole screen as one monitor.
#pragma once

#include "forms/host/Backend.h"

#include <X11/Xlib.h>

#include <span>
#include <vector>

namespace forms::x11 {

class MonitorSource {
  public:
    // Finds which of the three the server offers, and asks it to report their changes.
    MonitorSource(Display* display, int screen);

    // The monitors now; screen is the root window's rectangle, the monitor where the server
    // describes none.
    std::vector<host::Monitor> Read(TRect screen) const;
    // Whether the event tells that the monitors or the screen's size may have changed; it also
    // brings Xlib's own record of the screen up to date.
    bool Changed(XEvent& event) const;

  private:
    std::vector<host::Monitor> ReadRandr() const;
    std::vector<host::Monitor> ReadXinerama() const;

    Display* display_;
    Window root_;
    bool randr_ = false;
    int randrEventBase_ = 0;
    bool xinerama_ = false;
};

// What a window that covers the screen shows black, in screen coordinates: each monitor the host
// gives the black role, and the parts of the window that no monitor shows, which a picture of the
// screen shows all the same; never the form's pixels, at image. The rectangles may overlap.
// Allocates.
std::vector<TRect> BlackAreas(std::span<const host::Monitor> monitors, TRect window, TRect image);

} // namespace forms::x11
