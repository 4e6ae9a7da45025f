// The host of the software backends: one implementation of the form library's window system for
// every backend that draws with our raster. A program opens its backend, which hands over its
// table (Backend.h), and runs its forms inside a Session.
#pragma once

#include "forms/host/Backend.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace forms::host {

struct Options {
    // The program's name, in front of every line it writes to standard error.
    std::string programName;
    // The process's command line as the form library reads it (ParamStr's rule).
    std::string commandLine;
    // Stored form descriptions by resource name.
    std::map<std::string, std::string, std::less<>> resources;
    // The monitor the saver takes, by the display system's name for it; empty: the primary, or
    // the first. A name that no monitor has ends the session's start.
    std::string saverMonitor;
    // How the system colours paint.
    TColor windowTextColor = 0x000000;
    TColor buttonFaceColor = 0xC0C0C0;
};

// The form library runs on backend while a session is open; one at a time. options outlive the
// session, and what they say may change while it runs. Throws EOSError when the monitor the
// options name is not there.
class Session {
  public:
    Session(const Backend& backend, const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// --- stepping the loop by hand, for a backend with a clock of its own (the simulated system) ---
enum class Step { Dispatched, Idle, Quit };
// One dispatch without waiting: an event, a repaint or a due timer, then the present of what it
// changed; else the presents the backend asked for with FrameWanted(). Idle when there was
// nothing to do; Quit once the quit message has been handled.
Step DispatchOne();
// When the earliest armed timer comes due.
std::optional<std::uint64_t> NextTimerDue();
bool TimerArmed(std::uintptr_t id);
bool QuitReceived();
// Whether the window waits for a repaint that has not come yet.
bool RepaintPending(PlatformWindow* window);

// --- for tests and measurements ---
// Repaints wait while held, as on a window system that delivers them late.
void HoldPaints(bool held);
// Called with every drawing call a window receives, before it is drawn; null for none.
struct DrawCall {
    enum class Kind { Line, Rectangle, Ellipse, Text };
    Kind kind;
    TRect at;     // a line's ends, a shape's corners as given, the box a line of text went in
    TColor pen;   // a text's colour
    TColor brush; // shapes only
    friend bool operator==(const DrawCall&, const DrawCall&) = default;
};
void WatchDrawing(void (*observer)(const DrawCall& call));
// Called after every present with what it sent, a held one included; null for none. Must not
// allocate.
void WatchPresents(void (*observer)(const PresentStats& stats));

// The backend's state for a host window, and the host window's current pixels.
BackendWindow* BackendOf(PlatformWindow* window);
const raster::Surface& PixelsOf(PlatformWindow* window);

} // namespace forms::host
