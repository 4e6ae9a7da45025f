// The simulated window system: a screen of one or more monitors with a pointer, windows of other
// programs, the program's windows with real state and pixels, a virtual clock and a message queue.
// Input is injected here and reaches the forms through the same calls as on a real window system.
#pragma once

#include "forms/host/Host.h"
#include "forms/raster/Raster.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms::sim {

using raster::Surface;

// A window of the program on the simulated window system.
struct Window : host::BackendWindow {
    PlatformWindow* hostWindow = nullptr; // the host's name for it
    TRect rect;                           // outer, screen coordinates
    TRect normalRect;                     // outer, before maximising
    bool visible = false;
    bool topmost = false;
    bool hasFrame = true; // caption and border
    bool maximized = false;
    bool covers = false; // covers the screen: black on the monitors beside its own
    TCursor cursor = crDefault;
    Surface shown; // the client area as last presented: what the screen shows

    // The client area as drawn.
    const Surface& Client() const { return host::PixelsOf(hostWindow); }
    bool RepaintPending() const { return host::RepaintPending(hostWindow); }
};

using Button = host::PointerButton;

// What one present gave the screen of one window: exactly these pixels, or the whole window.
struct Presentation {
    const Window* window;
    bool whole;
    std::vector<raster::PixelChange> pixels;
};

struct ErrorReport {
    std::string title;
    std::string text;
    friend bool operator==(const ErrorReport&, const ErrorReport&) = default;
};

constexpr int kCaptionHeight = 19; // caption bar of a framed window
constexpr int kFrameWidth = 3;     // border on each side of a framed window
constexpr TColor kDesktopColor = 0x808000;
constexpr TColor kButtonFaceColor = 0xC0C0C0;
constexpr TColor kWindowTextColor = 0x000000;
constexpr TColor kCaptionColor = 0x800000;

class World {
  public:
    // The one world of this process; Reset starts it afresh, with no windows and no time passed.
    static World& Get();
    // One monitor of that size, the primary.
    void Reset(int screenWidth, int screenHeight);
    // These monitors, the screen as large as they reach from its corner at 0,0; the saver takes
    // the one named, as the program's options say. Throws EOSError as a session's start does
    // when no monitor has that name.
    void Reset(std::vector<host::Monitor> monitors, std::string saverMonitor = {});
    // Ends the world's session, for a test that opens a window system of its own.
    void Close() { session_.reset(); }

    // --- set-up before a run ---
    host::Options process;        // the command line and stored descriptions
    bool failCursorReads = false; // GetCursorPos fails with ERROR_ACCESS_DENIED
    // Keep every drawing call in drawCalls; a polyline as its lines.
    void RecordDrawing(bool on);
    std::vector<host::DrawCall> drawCalls;
    bool recordPresentations = false; // keep every present in presentations
    std::vector<Presentation> presentations;
    // Activates a visible window again each time it is restyled, as a window system does that
    // recreates the window for a new style.
    bool activateOnRestyle = false;
    // Repaints wait while this is set, as on a window system that delivers them late: a window
    // then shows only what its own code drew.
    void HoldPaints(bool held) { host::HoldPaints(held); }
    int pixelsPerInch = 96; // the screen's resolution, which forms are scaled to
    // A window of another program, shown, that FindWindowA finds by its class name.
    std::uintptr_t AddOtherWindow(std::string className, TRect rect, TColor color);

    // --- time ---
    std::uint64_t Now() const { return now_; }
    // Dispatches queued messages and lets the clock run for ms milliseconds, ticking timers
    // as they come due; stops early once the quit message has been handled.
    void Advance(std::uint64_t ms);
    // Dispatches the messages already queued without letting time pass.
    void Pump() { Advance(0); }

    // --- input, queued like real input; dispatched by Advance or Pump ---
    void PressKey(WORD key, TShiftState shift = ssNone);
    // A press of any button, the wheel's turns and the side buttons too, at the pointer.
    void PressButton(Button button, bool doubleClick = false);
    void MovePointer(int x, int y); // to a screen position; no event when it does not change
    void NudgePointer();            // a move event that reports the unchanged position
    // The screen becomes one monitor of that size, as a display mode change makes it.
    void ResizeScreen(int width, int height);
    // Monitors plugged in, taken away or moved.
    void ChangeMonitors(std::vector<host::Monitor> monitors);

    // --- what a person would see ---
    int ScreenWidth() const { return screen_.Width(); }
    int ScreenHeight() const { return screen_.Height(); }
    TRect ScreenRect() const { return screen_; } // every monitor, and 0,0

    const std::vector<host::Monitor>& Monitors() const { return monitors_; }
    TPoint Pointer() const { return pointer_; }
    bool PointerVisible() const; // false while a window under it hides it
    bool OtherWindowVisible(std::uintptr_t handle) const;
    bool QuitReceived() const { return host::QuitReceived(); }
    const std::vector<ErrorReport>& ErrorReports() const { return errorReports_; }
    // How many times a window was activated.
    int Activations() const { return activations_; }
    // Whether the window system holds the timer of that id armed.
    bool TimerArmed(std::uintptr_t id) const { return host::TimerArmed(id); }
    // The whole screen: desktop, other programs' windows and the program's as last presented,
    // in stacking order; its pixel 0,0 is ScreenRect()'s top-left corner. A window that covers
    // the screen shows black on the monitors whose role is black.
    Surface Screenshot() const;
    // The simulated window behind a form's window.
    static Window& WindowOf(PlatformWindow* window);
    // Schedules a repaint, as the window system does when it has lost a window's pixels.
    void Invalidate(Window& window) { host::Exposed(window.hostWindow); }

  private:
    friend struct Backend;
    struct OtherWindow {
        std::string className;
        TRect rect;
        TColor color;
        bool visible = true;
    };
    void Enqueue(std::function<void()> message) { queue_.push_back(std::move(message)); }
    void Place(Window& window, TRect rect);
    void Activate(Window& window);
    void SendMoveToWindowUnderPointer();
    Window* WindowUnderPointer();
    void SetMonitors(std::vector<host::Monitor> monitors);
    TPoint ClampToScreen(TPoint point) const;

    std::vector<host::Monitor> monitors_;
    TRect screen_{0, 0, 1024, 768};
    TPoint pointer_{512, 384};
    std::uint64_t now_ = 0;
    std::deque<std::function<void()>> queue_;
    std::vector<std::unique_ptr<Window>> windows_; // stacking order, bottom first
    std::vector<OtherWindow> others_;              // below the program's windows
    Window* active_ = nullptr;                     // receives the keys
    std::vector<ErrorReport> errorReports_;
    int activations_ = 0;
    std::unique_ptr<host::Session> session_;
};

} // namespace forms::sim
