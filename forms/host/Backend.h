// What a software backend supplies to the host (Host.h): the few things that are truly its own.
// The host keeps each window's pixels in a software window drawn by our raster, runs the message
// loop, the timers and the paint-then-present order, and answers the rest of the form library;
// a backend makes and shows windows, brings changed pixels to the screen, turns its events into
// the calls below, and waits. The simulated system, X11 and Wayland are such backends.
#pragma once

#include "forms/MonitorPolicy.h"
#include "forms/Platform.h"
#include "forms/raster/SoftwareWindow.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace forms::host {

using forms::Monitor;

// The pointer's buttons as window systems number them: the wheel turns as presses, and the side
// buttons, back and forward.
enum class PointerButton {
    Left,
    Middle,
    Right,
    WheelUp,
    WheelDown,
    WheelLeft,
    WheelRight,
    Back,
    Forward
};

// A backend's own state for one window: each backend derives its window from this.
struct BackendWindow {
  protected:
    BackendWindow() = default;
    ~BackendWindow() = default;
};

// What one present sent, for measurements, and whether the backend held the change back.
struct PresentStats {
    std::uint32_t requests = 0; // drawing requests or damaged rectangles
    std::uint32_t changed = 0;  // pixels that differ from what the screen shows
    std::uint32_t sent = 0;     // pixels the requests carry
    // The screen could not take a frame now: the backend keeps the changes, sends nothing (requests
    // and sent 0), and reports FrameWanted() once it can take one.
    bool held = false;
};

struct Backend {
    // --- windows ---
    // Makes the window, hidden, as spec says, and reports its size and place with Placed()
    // before it returns. host is the handle to name the window by in the calls below.
    BackendWindow* (*createWindow)(const platform::WindowSpec& spec, PlatformWindow* host);
    void (*destroyWindow)(BackendWindow* window);
    // Shows the window: Viewable() once the screen shows it, Activated() once it is active.
    void (*showWindow)(BackendWindow* window);
    void (*hideWindow)(BackendWindow* window);
    // Frame, state and stacking; reports the new size and place through Placed().
    void (*applyLook)(BackendWindow* window, const platform::WindowLook& look);
    void (*applyCursor)(BackendWindow* window, TCursor cursor);

    // --- pixels ---
    // Brings these changes of pixels to the screen; they are what changed since the last present
    // of this window, read as the backend needs them (a list, or one by one as they are found). A
    // screen that paces its frames (a Wayland frame callback not yet come, a browser before its
    // next animation frame) may not take one now: the backend then keeps the changes, answers held,
    // and reports FrameWanted() when it can take a frame. The host then presents the window again
    // with its pixels as they are by then and what changed since (perhaps nothing), which the
    // backend adds to what it kept. The changes' pixels last only for the call: a backend that
    // holds keeps where they are, and takes their colours from the pixels of the later present. A
    // backend that never holds answers held false and never reports FrameWanted(): it needs nothing
    // more.
    PresentStats (*present)(BackendWindow* window, const raster::Surface& pixels,
                            raster::UnreadChanges& changes);
    // Sends what the presents queued, once after each step of the loop that presented. May be
    // null.
    void (*flush)();
    // Draws a line of text with the system's fonts into pixels, marking what it changes, as
    // platform::drawText says. Null: the raster's block letters.
    void (*drawText)(BackendWindow* window, raster::SoftwareWindow& pixels, std::string_view text,
                     const TFont& font, TAlignment alignment, TRect bounds);

    // --- events and time ---
    // Handles events that have arrived, without blocking, and tells whether it handled any. With
    // readMore false, only those already read: the quit message has been posted.
    bool (*dispatch)(bool readMore);
    // Sleeps until an event arrives or the clock reaches deadline (none: no limit); false when
    // nothing can ever arrive.
    bool (*wait)(std::optional<std::uint64_t> deadline);
    std::uint64_t (*now)(); // milliseconds

    // --- the screen ---
    // The monitors, in the display system's order; at least one while the session is open.
    std::span<const Monitor> (*monitors)();

    // --- the user32 calls ---
    // Reads where the pointer is now, in screen pixels, for a window system that can tell at any
    // moment; false when the read fails. Null where the pointer is known only from events, which
    // report it with PointerAt().
    bool (*readPointer)(TPoint& point);
    std::string (*lastErrorText)();
    // May be null: there are no windows of other programs to find.
    std::uintptr_t (*findWindow)(const char* className, const char* windowName);
    void (*showWindowByHandle)(std::uintptr_t window, int command);

    // --- the rest; each may be null ---
    int (*pixelsPerInch)();                                             // null: 96
    void (*reportError)(std::string_view title, std::string_view text); // null: a line on stderr
    void (*close)();                                                    // at the session's end
};

// --- what a backend reports of a window; each takes the handle createWindow was given ---

// The window's outer rectangle in screen coordinates and its client area's size. A new size
// gives the window new pixels, repainted whole.
void Placed(PlatformWindow* window, TRect outer, int clientWidth, int clientHeight);
// Whether the screen shows the window. Shown again, it is repainted whole.
void Viewable(PlatformWindow* window, bool viewable);
// The screen has lost the window's pixels: it is repainted and presented whole.
void Exposed(PlatformWindow* window);
void Activated(PlatformWindow* window);
void KeyDown(PlatformWindow* window, WORD virtualKey, TShiftState held);
// A button went down at x, y in the window's client area. held: what was held before it.
void ButtonDown(PlatformWindow* window, PointerButton button, TShiftState held, int x, int y);
void MouseMove(PlatformWindow* window, TShiftState held, int x, int y);
void CloseRequested(PlatformWindow* window);
// The window was destroyed under the program: nothing more goes to it, and its owner closes.
void Destroyed(PlatformWindow* window);
// Asks every window to close, as a signal to end the program does.
void CloseAll();
// The screen can take a frame of the window, and the backend has one to show: the changes a
// present held, or a change of its own (new buffers, a new scale). The host presents the window
// once nothing else is due: after the events that have arrived, after the window's repaint if
// one is coming (the screen never shows a window as it is before its repaint), and after the
// timers due by then, so that a frame a timer is about to draw joins the held change in one
// present. A present, held or not, answers the reports made before it; a report for a window the
// screen does not show, or one gone, is dropped. May be reported from any of the backend's
// functions.
void FrameWanted(PlatformWindow* window);

// --- what a backend reports of the screen and the pointer ---

// The monitors have changed (Backend::monitors tells how). A window that covers the screen closes
// when the saver's monitor is gone; else the backend then moves it to where SaverMonitor() is.
void MonitorsChanged();
// The pointer is at that screen position; reported before the event that found it there.
void PointerAt(TPoint screen);
// The window system has stopped telling where the pointer is (it left the program's windows).
void PointerUnknown();

// --- the monitor policy, which every backend follows ---

// The monitor a window that covers the screen stands on: the one the options name, else the
// primary, else the first. Every other monitor shows black, and input on any of them reaches the
// window. Null while the backend knows no monitor.
const Monitor* SaverMonitor();
// What the monitor of that name shows while a window covers the screen: the saver, or black.
MonitorRole RoleOf(std::string_view monitorName);
// Its rectangle; empty while there is none.
TRect SaverMonitorRect();
// Where a window of that many device pixels stands when it is centred: in the middle of the saver's
// monitor. In the space of the monitors' rectangles (Monitor::rect): from the monitor's corner,
// where the display system places it, in device pixels.
TPoint CentredOrigin(int pixelsWide, int pixelsHigh);

} // namespace forms::host
