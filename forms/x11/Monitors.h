// The monitors of the X screen, as the server describes them: RandR 1.5's monitors, else
// Xinerama's heads, else the whole screen as one monitor.
#pragma once

#include "forms/host/Backend.h"

#include <X11/Xlib.h>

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

} // namespace forms::x11
