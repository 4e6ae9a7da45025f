// What a backend provides to the shared part of the form library. Exactly one backend is linked
// into a program; each defines every function below.
#pragma once

#include "forms/Forms.h"

#include <span>
#include <string>
#include <string_view>

namespace forms::platform {

// --- windows ---
// Creates the form's window, hidden, from its design-time values and current properties, and
// returns the backend's state for it.
PlatformWindow* createWindow(TForm& form);
void destroyWindow(PlatformWindow* window);
// Shows and activates the window; the backend calls form.DoActivate() when it becomes active.
void showWindow(PlatformWindow* window);
void hideWindow(PlatformWindow* window);
// Applies BorderStyle, WindowState and FormStyle at once.
void applyStyle(PlatformWindow* window);
// Applies Cursor to the pointer while it is over the window.
void applyCursor(PlatformWindow* window);
// Schedules a repaint of the whole client area (form.Paint()).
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

// --- the application ---
// Waits for the next message and dispatches it; false once the quit message has arrived, or when
// nothing will ever arrive again.
bool handleMessage();
// Posts the message that ends the message loop once the messages before it are handled.
void postQuit();
// Shows an error to the user under the title given and returns once it has been dismissed.
void showErrorReport(std::string_view title, std::string_view text);
// The stored description named name, as text.
std::string loadFormResource(std::string_view name);
// The process's command line as one string, UTF-8.
std::string commandLine();

// --- the user32 calls of WinApi.h ---
bool getCursorPos(TPoint& point);
// The system's message text for the calling thread's last error, without a trailing line break.
std::string lastErrorText();
std::uintptr_t findWindow(const char* className, const char* windowName);
void showWindowByHandle(std::uintptr_t window, int command);

} // namespace forms::platform
