// Watching how long the user of a session has been idle, the way the session offers it: a
// Wayland compositor's idle protocol, GNOME's idle monitor on the session bus, or the X server's
// MIT-SCREEN-SAVER extension. Each watch is a descriptor to wait on and what to do when it is
// ready; the program waits on it together with whatever else it waits for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace forms::idle {

class IdleWatch {
  public:
    virtual ~IdleWatch() = default;

    // How the session tells the idle time, for the program's one line about it.
    virtual std::string_view Name() const = 0;
    // What to wait on: a descriptor, the poll events it waits for, and a time to be called at
    // even when nothing arrives (monotonic milliseconds; none: no such time).
    virtual int Descriptor() const = 0;
    virtual short Events() const = 0;
    virtual std::optional<std::uint64_t> Deadline() const = 0;

    // Counts from zero: idle is reached once there has been no input for idleMs, and at least
    // idleMs have passed since this call.
    virtual void Arm(std::uint64_t idleMs) = 0;
    // Handles what has arrived and the deadline's passing; true when idle has been reached, once
    // for each Arm. Throws forms::EOSError when the session has gone.
    virtual bool Process() = 0;
    // Whether the session asks that nothing start on idle now, as while a video plays.
    virtual bool Inhibited() = 0;
};

// Each returns null when the session does not offer its way. They throw forms::EOSError when it
// offers it but cannot be used.

// A Wayland compositor's ext-idle-notify-v1 or, on older ones, org_kde_kwin_idle, through
// WAYLAND_DISPLAY; the compositor applies its inhibitors itself.
std::unique_ptr<IdleWatch> WatchWayland();
// GNOME's org.gnome.Mutter.IdleMonitor on the session bus, with org.gnome.SessionManager's
// inhibitors.
std::unique_ptr<IdleWatch> WatchGnome();
// The X server's MIT-SCREEN-SAVER idle time, through DISPLAY.
std::unique_ptr<IdleWatch> WatchX11();

} // namespace forms::idle
