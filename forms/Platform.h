// The window system as the shared part of the form library sees it. Exactly one implementation is
// linked into a program: the Win32 backend, or the host of the software backends (forms/host),
// which serves the simulated system, X11 and Wayland alike. Windows are described by plain values;
// what happens to a window comes back through WindowEvents.h.
#pragma once

#include "forms/Graphics.h"
#include "forms/Types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace forms {

struct PlatformWindow; // the window system's own state for one window
struct WindowOwner;    // who hears of a window's events (WindowEvents.h)
class TTimer;

} // namespace forms

namespace forms::platform {

// How a window looks and stands: its frame, its state and its place among other windows.
struct WindowLook {
    TBorderStyle border = bsSizeable;
    TWindowState state = wsNormal;
    TFormStyle style = fsNormal;

    bool Framed() const { return border != bsNone; }
    bool Sizeable() const { return border == bsSizeable || border == bsSizeToolWin; }
    bool Maximized() const { return state == wsMaximized; }
    bool OnTop() const { return style == fsStayOnTop; }
    // Maximised without a frame and above every other window: the window covers the whole
    // screen, and takes the keyboard and the pointer wherever the window system lets it.
    bool CoversScreen() const { return Maximized() && !Framed() && OnTop(); }
    friend bool operator==(const WindowLook&, const WindowLook&) = default;
};

// What a window is made from.
struct WindowSpec {
    TPoint position;     // the outer window's top-left corner, unless placement says otherwise
    int clientWidth = 0; // the client area's size, in pixels of the screen
    int clientHeight = 0;
    TPosition placement = poDesigned;
    std::string caption; // UTF-8
    WindowLook look;
    TCursor cursor = crDefault;
    TColor color = clBlack; // the client area's colour before its first paint
};

// --- windows ---
// The screen's resolution in pixels per inch, which a window is scaled to before it is made.
int screenPixelsPerInch();
// Creates the window, hidden; its events go to owner.
PlatformWindow* createWindow(const WindowSpec& spec, WindowOwner* owner);
void destroyWindow(PlatformWindow* window);
// Shows and activates the window; the window system reports the activation through its owner.
void showWindow(PlatformWindow* window, TWindowState state);
void hideWindow(PlatformWindow* window);
void applyLook(PlatformWindow* window, const WindowLook& look);
// The pointer's shape while it is over the window's client area.
void applyCursor(PlatformWindow* window, TCursor cursor);
// Schedules a repaint of the whole client area.
void invalidate(PlatformWindow* window);
TRect windowRect(PlatformWindow* window); // outer rectangle, screen coordinates
TRect clientRect(PlatformWindow* window); // client coordinates, origin 0,0

// --- drawing on a window's client area, one-pixel solid pen, solid brush ---
void drawLine(PlatformWindow* window, TPoint from, TPoint to, TColor pen);
void drawPolyline(PlatformWindow* window, std::span<const TPoint> points, TColor pen);
void drawRectangle(PlatformWindow* window, TRect corners, TColor pen, TColor brush);
void drawEllipse(PlatformWindow* window, TRect corners, TColor pen, TColor brush);
// Draws text (UTF-8) as one line at the top of bounds (client coordinates), aligned within them,
// in the font's face, size and colour, over what is there; nothing clips it to bounds.
void drawText(PlatformWindow* window, std::string_view text, const TFont& font,
              TAlignment alignment, TRect bounds);
TColor systemColor(TSystemColor color);

// --- timers ---
// Arms the timer so that Tick() is called every timer.Interval() ms; returns its id.
std::uintptr_t armTimer(TTimer& timer);
void disarmTimer(std::uintptr_t id);

// --- the message loop ---
// Waits for the next message and dispatches it; false once the quit message has arrived, or when
// nothing will ever arrive again.
bool handleMessage();
// Posts the message that ends the message loop once the messages before it are handled.
void postQuit();

} // namespace forms::platform
