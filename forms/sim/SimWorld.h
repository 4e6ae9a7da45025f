// The simulated window system: one screen with a pointer and a stand-in taskbar, windows with
// real state and pixels, a virtual clock and a message queue. Input is injected here and reaches
// the forms through the same entry points as on the real window system.
#pragma once

#include "forms/Forms.h"
#include "forms/TimerQueue.h"
#include "forms/raster/SoftwareWindow.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// A window of the simulated window system.
struct PlatformWindow {
    TForm* form = nullptr;
    TRect rect;       // outer, screen coordinates
    TRect normalRect; // outer, before maximising
    bool visible = false;
    bool topmost = false;
    bool hasFrame = true; // caption and border
    bool maximized = false;
    TCursor cursor = crDefault;
    bool needsPaint = false;
    raster::SoftwareWindow client; // the client area as drawn
    raster::Surface shown;         // the client area as last presented: what the screen shows
};

} // namespace forms

namespace forms::sim {

using raster::Surface;

using Window = PlatformWindow;

enum class Button { Left, Right, Middle, X1, X2 };

// One drawing call as a window received it: a line's ends, a shape's corners as given, or the
// box a line of text was placed in.
struct DrawCall {
    enum class Kind { Line, Rectangle, Ellipse, Text };
    Kind kind;
    TRect at;
    TColor pen;   // a text's colour
    TColor brush; // shapes only
    friend bool operator==(const DrawCall&, const DrawCall&) = default;
};

// What one present after a dispatch gave the screen of one window: its changed rectangles.
struct Presentation {
    const PlatformWindow* window;
    std::vector<TRect> rects;
};

struct ErrorReport {
    std::string title;
    std::string text;
    friend bool operator==(const ErrorReport&, const ErrorReport&) = default;
};

constexpr int kCaptionHeight = 19; // caption bar of a framed window
constexpr int kFrameWidth = 3;     // border on each side of a framed window
constexpr int kTaskbarHeight = 28;
constexpr TColor kDesktopColor = 0x808000;
constexpr TColor kButtonFaceColor = 0xC0C0C0;
constexpr TColor kWindowTextColor = 0x000000;
constexpr TColor kCaptionColor = 0x800000;

class World {
  public:
    // The one world of this process; Reset starts it afresh.
    static World& Get();
    void Reset(int screenWidth, int screenHeight);

    // --- set-up before a run ---
    std::string commandLine;                      // the process's, as the program was started
    std::map<std::string, std::string> resources; // stored descriptions by name
    void RemoveTaskbar() { taskbarExists_ = false; }
    bool failCursorReads = false; // GetCursorPos fails with ERROR_ACCESS_DENIED
    bool recordDrawing = false;   // keep every drawing call in drawCalls; a polyline as its lines
    std::vector<DrawCall> drawCalls;
    bool recordPresentations = false; // keep every present in presentations
    std::vector<Presentation> presentations;
    // Activates a visible window again each time it is restyled, as a window system does that
    // recreates the window for a new style.
    bool activateOnRestyle = false;
    // Repaints wait while this is set, as on a window system that delivers them late: a window
    // then shows only what its own code drew.
    bool holdPaints = false;
    int pixelsPerInch = 96; // the screen's resolution, which forms are scaled to

    // --- time ---
    std::uint64_t Now() const { return now_; }
    // Dispatches queued messages and lets the clock run for ms milliseconds, ticking timers
    // as they come due; stops early once the quit message has been handled.
    void Advance(std::uint64_t ms);
    // Dispatches the messages already queued without letting time pass.
    void Pump() { Advance(0); }

    // --- input, queued like real input; dispatched by Advance or Pump ---
    void PressKey(WORD key, TShiftState shift = ssNone);
    void PressButton(Button button, bool doubleClick = false);
    void TurnWheel(int delta);
    void MovePointer(int x, int y); // to a screen position; no event when it does not change
    void NudgePointer();            // a move event that reports the unchanged position
    void ResizeScreen(int width, int height);

    // --- what a person would see ---
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    TPoint Pointer() const { return pointer_; }
    bool PointerVisible() const; // false while a window under it hides it
    bool TaskbarVisible() const { return taskbarExists_ && taskbarVisible_; }
    bool QuitReceived() const { return quit_; }
    const std::vector<ErrorReport>& ErrorReports() const { return errorReports_; }
    // How many times a window was activated.
    int Activations() const { return activations_; }
    // Whether the backend holds the timer of that id armed.
    bool TimerArmed(std::uintptr_t id) const { return timers_.Armed(id); }
    // The whole screen: desktop, taskbar and windows as last presented, in stacking order.
    Surface Screenshot() const;
    Window* FindWindowOf(const TForm& form);

    // --- the backend's side ---
    Window* CreateWindow(TForm& form);
    void DestroyWindow(Window* window);
    void ShowWindow(Window* window);
    void HideWindow(Window* window);
    void ApplyStyle(Window* window);
    void Invalidate(Window* window) { window->needsPaint = true; }
    std::uintptr_t ArmTimer(TTimer& timer);
    void DisarmTimer(std::uintptr_t id);
    bool HandleMessage();
    void PostQuit();
    void ReportError(std::string_view title, std::string_view text) {
        errorReports_.push_back({std::string(title), std::string(text)});
    }
    std::uintptr_t FindTaskbar() const { return taskbarExists_ ? kTaskbarHandle : 0; }
    void ShowWindowByHandle(std::uintptr_t handle, int command);
    bool ReadPointer(TPoint& point) const;

  private:
    static constexpr std::uintptr_t kTaskbarHandle = 0x10010;
    void Enqueue(std::function<void()> message) { queue_.push_back(std::move(message)); }
    void Resize(Window* window, TRect rect);
    void Activate(Window* window);
    // Each dispatch (a message, the pending paints, a timer) ends by presenting what it changed.
    bool DispatchQueued();
    void PaintPending();
    bool FireNextTimer(std::uint64_t until);
    void PresentChanges();
    void Present(Window& window, std::span<const TRect> changed);
    void SendMoveToWindowUnderPointer();
    Window* WindowUnderPointer();

    int screenWidth_ = 1024;
    int screenHeight_ = 768;
    TPoint pointer_{512, 384};
    bool taskbarExists_ = true;
    bool taskbarVisible_ = true;
    bool quit_ = false;
    std::uint64_t now_ = 0;
    std::deque<std::function<void()>> queue_;
    TimerQueue timers_;
    std::vector<std::unique_ptr<Window>> windows_; // stacking order, bottom first
    Window* active_ = nullptr;                     // receives the keys
    std::vector<ErrorReport> errorReports_;
    int activations_ = 0;
};

} // namespace forms::sim
