// The form library's platform functions on the simulated window system.
#include "forms/FormDescription.h"
#include "forms/Platform.h"
#include "forms/raster/Text.h"
#include "forms/sim/SimWorld.h"

namespace forms::platform {

using sim::World;

PlatformWindow* createWindow(TForm& form) { return World::Get().CreateWindow(form); }
void destroyWindow(PlatformWindow* window) { World::Get().DestroyWindow(window); }
void showWindow(PlatformWindow* window) { World::Get().ShowWindow(window); }
void hideWindow(PlatformWindow* window) { World::Get().HideWindow(window); }
void applyStyle(PlatformWindow* window) { World::Get().ApplyStyle(window); }
void applyCursor(PlatformWindow* window) { window->cursor = window->form->Cursor(); }
void invalidate(PlatformWindow* window) { World::Get().Invalidate(window); }
TRect windowRect(PlatformWindow* window) { return window->rect; }
// The area in its own coordinates: left and top are 0, and right and bottom lie one past the last
// pixel.
TRect clientRect(PlatformWindow* window) {
    return {0, 0, window->client.Width(), window->client.Height()};
}

// Adds an entry only while recordDrawing is on, so the drawing functions call it without asking.
// Lines and text pass no brush, and their entries hold 0 there.
static void Record(sim::DrawCall::Kind kind, TRect at, TColor pen, TColor brush = 0) {
    if (World::Get().recordDrawing)
        World::Get().drawCalls.push_back({kind, at, pen, brush});
}

void drawLine(PlatformWindow* window, TPoint from, TPoint to, TColor pen) {
    // The rectangle carries two points here, not a box: a line from (9, 2) to (3, 5) is noted as
    // {9, 2, 3, 5}, with Left beyond Right, so its direction survives.
    Record(sim::DrawCall::Kind::Line, {from.x, from.y, to.x, to.y}, pen);
    window->client.DrawLine(from, to, pen);
}
void drawPolyline(PlatformWindow* window, std::span<const TPoint> points, TColor pen) {
    // Noted as separate lines, though drawn in one call: three points give two entries. Starting
    // at 1 makes an empty span or a single point note nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        Record(sim::DrawCall::Kind::Line,
               {points[i - 1].x, points[i - 1].y, points[i].x, points[i].y}, pen);
    window->client.DrawPolyline(points, pen);
}
void drawRectangle(PlatformWindow* window, TRect corners, TColor pen, TColor brush) {
    Record(sim::DrawCall::Kind::Rectangle, corners, pen, brush);
    window->client.DrawRectangle(corners, pen, brush);
}
void drawEllipse(PlatformWindow* window, TRect corners, TColor pen, TColor brush) {
    Record(sim::DrawCall::Kind::Ellipse, corners, pen, brush);
    window->client.DrawEllipse(corners, pen, brush);
}
// The simulated window system has no fonts: its letters are blocks, placed as a real line's.
void drawText(PlatformWindow* window, std::string_view text, const TFont& font,
              TAlignment alignment, TRect bounds) {
    TColor color = ColorToRGB(font.Color);
    TRect box = raster::DrawBlockText(window->client, text, font.Height, color, alignment, bounds);
    // Noted after drawing, unlike the shapes, since the box is known only then. Two characters at
    // height -12 have cells 6 wide and 12 high, so the box is 12 by 12.
    Record(sim::DrawCall::Kind::Text, box, color);
}

TColor systemColor(TSystemColor color) {
    switch (color) {
    case TSystemColor::WindowText:
        return sim::kWindowTextColor;
    case TSystemColor::ButtonFace:
        return sim::kButtonFaceColor;
    }
    // A value without a case of its own comes out black.
    return clBlack;
}

std::uintptr_t armTimer(TTimer& timer) { return World::Get().ArmTimer(timer); }
void disarmTimer(std::uintptr_t id) { World::Get().DisarmTimer(id); }

bool handleMessage() { return World::Get().HandleMessage(); }
void postQuit() { World::Get().PostQuit(); }
void showErrorReport(std::string_view title, std::string_view text) {
    World::Get().ReportError(title, text);
}

std::string loadFormResource(std::string_view name) {
    const auto& resources = World::Get().resources;
    auto it = resources.find(std::string(name));
    // A missing name throws instead of giving an empty string, which a caller could take for a
    // description.
    if (it == resources.end())
        throw EFormDescriptionError(0, "no stored description named " + std::string(name));
    return it->second;
}

std::string commandLine() { return World::Get().commandLine; }

bool getCursorPos(TPoint& point) { return World::Get().ReadPointer(point); }
// The text Windows gives for ERROR_ACCESS_DENIED, the error of a refused pointer read.
std::string lastErrorText() { return "Access is denied."; }
std::uintptr_t findWindow(const char* className, const char* windowName) {
    // The null test comes first because a string_view must not be built from a null pointer.
    // Another class, or a window name of any kind, gives 0 for not found.
    bool taskbar = className != nullptr && std::string_view(className) == "Shell_TrayWnd" &&
                   windowName == nullptr;
    return taskbar ? World::Get().FindTaskbar() : 0;
}
void showWindowByHandle(std::uintptr_t window, int command) {
    World::Get().ShowWindowByHandle(window, command);
}

} // namespace forms::platform
