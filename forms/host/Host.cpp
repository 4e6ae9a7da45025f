// The form library's window system for every backend that draws with our raster. A window's
// pixels live here; after each dispatch (an event, a repaint, a timer tick) only the pixels that
// changed go to the backend, in one flush. Like WM_PAINT, a repaint comes once no event is
// waiting, before timers.
#include "forms/host/Host.h"

#include "forms/FormDescription.h"
#include "forms/Platform.h"
#include "forms/ProcessServices.h"
#include "forms/TimerQueue.h"
#include "forms/UserCalls.h"
#include "forms/WindowEvents.h"
#include "forms/raster/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace forms {

struct PlatformWindow {
    WindowOwner* owner = nullptr;
    host::BackendWindow* backend = nullptr;
    raster::SoftwareWindow pixels;
    TRect outer;
    platform::WindowLook look;
    TColor color = clBlack; // new pixels' colour when the window changes size
    bool viewable = false;
    bool needsPaint = true;
    bool frameWanted = false; // the backend can take a frame, and has one to show
    bool gone = false;
};

} // namespace forms

namespace forms::host {

namespace {

struct State {
    const Backend* backend = nullptr;
    const Options* options = nullptr;
    std::vector<PlatformWindow*> windows;
    TimerQueue timers;
    bool quitPosted = false;
    bool quitReceived = false;
    bool paintsHeld = false;
    void (*drawingObserver)(const DrawCall&) = nullptr;
    void (*presentObserver)(const PresentStats&) = nullptr;
    std::string saverMonitor; // the name of the monitor chosen for the saver
    // The pointer as GetCursorPos reads it: where the backend last reported it, moved by offset.
    TPoint pointer;
    TPoint pointerOffset;
    bool pointerKnown = false;
    bool pointerReadWhileUnknown = false;
};

State state;

const Backend& TheBackend() {
    if (state.backend == nullptr)
        throw EOSError("no window system is open");
    return *state.backend;
}

void Note(DrawCall::Kind kind, TRect at, TColor pen, TColor brush = 0) {
    if (state.drawingObserver != nullptr)
        state.drawingObserver({kind, at, pen, brush});
}

bool RepaintComing(const PlatformWindow& w) {
    return w.needsPaint && w.viewable && !w.gone && !state.paintsHeld;
}

bool PaintOne() {
    for (PlatformWindow* w : state.windows) {
        if (!RepaintComing(*w))
            continue;
        w->needsPaint = false;
        events::Paint(w->owner);
        return true;
    }
    return false;
}

// A window the screen does not show drops its changes: it is painted whole when it shows.
void PresentOne(PlatformWindow& w) {
    raster::UnreadChanges changes = w.pixels.ChangesToPresent();
    w.frameWanted = false;
    if (w.gone || !w.viewable)
        return;
    PresentStats stats = TheBackend().present(w.backend, w.pixels.Client(), changes);
    if (state.presentObserver != nullptr)
        state.presentObserver(stats);
}

void Flush() {
    if (TheBackend().flush != nullptr)
        TheBackend().flush();
}

// A window waiting for its repaint keeps its changes until then, rather than show what the
// repaint is about to cover.
void PresentAll() {
    for (PlatformWindow* w : state.windows)
        if (w->pixels.HasChanges() && !RepaintComing(*w))
            PresentOne(*w);
    Flush();
}

// The frames the backend asked for, once nothing else is due (FrameWanted): a window with a
// repaint to come, even one held back for now, waits for it.
bool PresentWanted() {
    bool presented = false;
    for (PlatformWindow* w : state.windows) {
        if (!w->frameWanted || w->needsPaint)
            continue;
        PresentOne(*w);
        presented = true;
    }
    if (presented)
        Flush();
    return presented;
}

// --- the monitor policy ---

const Monitor* MonitorNamed(std::string_view name) {
    for (const Monitor& monitor : TheBackend().monitors())
        if (monitor.name == name)
            return &monitor;
    return nullptr;
}

const Monitor* ChooseMonitor() {
    std::span<const Monitor> monitors = TheBackend().monitors();
    std::size_t index = SaverMonitorIndex(monitors, state.options->saverMonitor);
    return index < monitors.size() ? &monitors[index] : nullptr;
}

std::string MonitorNames() {
    std::string names;
    for (const Monitor& monitor : TheBackend().monitors())
        names += (names.empty() ? "" : ", ") + monitor.name;
    return names.empty() ? "none" : names;
}

void ChooseSaverMonitor() {
    const Monitor* chosen = ChooseMonitor();
    if (chosen == nullptr && !state.options->saverMonitor.empty())
        throw EOSError("there is no output named " + state.options->saverMonitor + "; there are " +
                       MonitorNames());
    state.saverMonitor = chosen != nullptr ? chosen->name : std::string();
}

bool Covers(const PlatformWindow& w) { return !w.gone && w.look.CoversScreen(); }

void CloseBackend() {
    if (state.backend->close != nullptr)
        state.backend->close();
    state = State{};
}

} // namespace

Session::Session(const Backend& backend, const Options& options) {
    if (state.backend != nullptr)
        throw EOSError("a window system is open already");
    state = State{};
    state.backend = &backend;
    state.options = &options;
    try {
        ChooseSaverMonitor();
    } catch (...) {
        CloseBackend();
        throw;
    }
}

Session::~Session() { CloseBackend(); }

// --- the loop ---

Step DispatchOne() {
    const Backend& backend = TheBackend();
    if (state.quitReceived)
        return Step::Quit;
    // Once the quit message is posted, only the events already received are handled.
    if (backend.dispatch(!state.quitPosted)) {
        PresentAll();
        return Step::Dispatched;
    }
    if (state.quitPosted) {
        state.quitReceived = true;
        return Step::Quit;
    }
    if (PaintOne() || state.timers.FireDue(backend.now())) {
        PresentAll();
        return Step::Dispatched;
    }
    return PresentWanted() ? Step::Dispatched : Step::Idle;
}

std::optional<std::uint64_t> NextTimerDue() { return state.timers.NextDue(); }
bool TimerArmed(std::uintptr_t id) { return state.timers.Armed(id); }
bool QuitReceived() { return state.quitReceived; }
bool RepaintPending(PlatformWindow* window) { return window->needsPaint; }

void HoldPaints(bool held) { state.paintsHeld = held; }
void WatchDrawing(void (*observer)(const DrawCall& call)) { state.drawingObserver = observer; }
void WatchPresents(void (*observer)(const PresentStats& stats)) {
    state.presentObserver = observer;
}

BackendWindow* BackendOf(PlatformWindow* window) { return window->backend; }
const raster::Surface& PixelsOf(PlatformWindow* window) { return window->pixels.Client(); }

// --- what backends report ---

void FrameWanted(PlatformWindow* window) {
    window->frameWanted = !window->gone && window->viewable;
}

void Placed(PlatformWindow* window, TRect outer, int clientWidth, int clientHeight) {
    window->outer = outer;
    if (clientWidth == window->pixels.Width() && clientHeight == window->pixels.Height())
        return;
    window->pixels.Resize(clientWidth, clientHeight, window->color);
    window->needsPaint = true;
}

void Viewable(PlatformWindow* window, bool viewable) {
    if (viewable && !window->viewable)
        Exposed(window);
    window->viewable = viewable;
}

void Exposed(PlatformWindow* window) {
    window->needsPaint = true;
    window->pixels.MarkAllChanged();
}

void Activated(PlatformWindow* window) { events::Activated(window->owner); }

void KeyDown(PlatformWindow* window, WORD virtualKey, TShiftState held) {
    events::KeyDown(window->owner, virtualKey, held);
}

// Left, middle and right raise a mouse-down, with their own button held; the wheel and the side
// buttons raise nothing, as on Windows, where they come as messages of their own.
void ButtonDown(PlatformWindow* window, PointerButton button, TShiftState held, int x, int y) {
    switch (button) {
    case PointerButton::Left:
        return events::MouseDown(window->owner, mbLeft, held | ssLeft, x, y);
    case PointerButton::Middle:
        return events::MouseDown(window->owner, mbMiddle, held | ssMiddle, x, y);
    case PointerButton::Right:
        return events::MouseDown(window->owner, mbRight, held | ssRight, x, y);
    default:
        return;
    }
}

void MouseMove(PlatformWindow* window, TShiftState held, int x, int y) {
    events::MouseMove(window->owner, held, x, y);
}

void CloseRequested(PlatformWindow* window) { events::CloseRequested(window->owner); }

void Destroyed(PlatformWindow* window) {
    if (window->gone)
        return;
    window->gone = true;
    events::Destroyed(window->owner);
}

void CloseAll() {
    for (PlatformWindow* w : std::vector<PlatformWindow*>(state.windows))
        events::CloseRequested(w->owner);
}

// A window that covers the screen stays on the monitor it took, and closes when that monitor goes;
// the backend moves it where the monitor now is. Until one covers, the choice follows the monitors.
void MonitorsChanged() {
    if (state.backend == nullptr)
        return; // the backend is still opening: the session's start chooses
    bool covering = std::any_of(state.windows.begin(), state.windows.end(),
                                [](const PlatformWindow* w) { return Covers(*w); });
    if (!covering) {
        const Monitor* chosen = ChooseMonitor();
        state.saverMonitor = chosen != nullptr ? chosen->name : state.options->saverMonitor;
        return;
    }
    if (MonitorNamed(state.saverMonitor) != nullptr)
        return;
    for (PlatformWindow* w : std::vector<PlatformWindow*>(state.windows))
        if (Covers(*w))
            events::CloseRequested(w->owner);
}

// A window system that tells where the pointer is only now and then must not make a move of its
// first word after a silence: a position read meanwhile is where that word puts the pointer.
void PointerAt(TPoint screen) {
    if (!state.pointerKnown) {
        state.pointerOffset = state.pointerReadWhileUnknown
                                  ? TPoint{state.pointer.x - screen.x, state.pointer.y - screen.y}
                                  : TPoint{0, 0};
        state.pointerKnown = true;
        state.pointerReadWhileUnknown = false;
    }
    state.pointer = {screen.x + state.pointerOffset.x, screen.y + state.pointerOffset.y};
}

void PointerUnknown() { state.pointerKnown = false; }

const Monitor* SaverMonitor() { return MonitorNamed(state.saverMonitor); }

// Once chosen, the saver's monitor keeps its role by its name, whatever the primary now is.
MonitorRole RoleOf(std::string_view monitorName) {
    return monitorName == state.saverMonitor ? MonitorRole::Saver : MonitorRole::Black;
}

TRect SaverMonitorRect() {
    const Monitor* monitor = SaverMonitor();
    return monitor != nullptr ? monitor->rect : TRect{};
}

TPoint CentredOrigin(int pixelsWide, int pixelsHigh) {
    TRect area = SaverMonitorRect();
    return {area.Left + (area.Width() - pixelsWide) / 2,
            area.Top + (area.Height() - pixelsHigh) / 2};
}

} // namespace forms::host

namespace forms::platform {

using host::TheBackend;

// --- windows ---

// The saver's monitor's scale, as Windows scales a program that is aware of the monitor's DPI.
int screenPixelsPerInch() {
    const host::Backend& backend = TheBackend();
    if (backend.pixelsPerInch != nullptr)
        return backend.pixelsPerInch();
    const host::Monitor* monitor = host::SaverMonitor();
    return int(std::lround(96 * (monitor != nullptr ? monitor->scale : 1.0)));
}

PlatformWindow* createWindow(const WindowSpec& spec, WindowOwner* owner) {
    auto window = std::make_unique<PlatformWindow>();
    window->owner = owner;
    window->color = spec.color;
    window->look = spec.look;
    window->backend = TheBackend().createWindow(spec, window.get());
    host::state.windows.push_back(window.get());
    return window.release();
}

void destroyWindow(PlatformWindow* window) {
    if (window == nullptr)
        return;
    std::erase(host::state.windows, window);
    TheBackend().destroyWindow(window->backend);
    delete window;
}

void showWindow(PlatformWindow* window, TWindowState) { TheBackend().showWindow(window->backend); }
void hideWindow(PlatformWindow* window) { TheBackend().hideWindow(window->backend); }

void applyLook(PlatformWindow* window, const WindowLook& look) {
    window->look = look;
    TheBackend().applyLook(window->backend, look);
}

void applyCursor(PlatformWindow* window, TCursor cursor) {
    TheBackend().applyCursor(window->backend, cursor);
}

void invalidate(PlatformWindow* window) { window->needsPaint = true; }
TRect windowRect(PlatformWindow* window) { return window->outer; }

TRect clientRect(PlatformWindow* window) {
    return {0, 0, window->pixels.Width(), window->pixels.Height()};
}

// --- drawing ---

void drawLine(PlatformWindow* window, TPoint from, TPoint to, TColor pen) {
    host::Note(host::DrawCall::Kind::Line, {from.x, from.y, to.x, to.y}, pen);
    window->pixels.DrawLine(from, to, pen);
}

void drawPolyline(PlatformWindow* window, std::span<const TPoint> points, TColor pen) {
    for (std::size_t i = 1; i < points.size(); ++i)
        host::Note(host::DrawCall::Kind::Line,
                   {points[i - 1].x, points[i - 1].y, points[i].x, points[i].y}, pen);
    window->pixels.DrawPolyline(points, pen);
}

void drawRectangle(PlatformWindow* window, TRect corners, TColor pen, TColor brush) {
    host::Note(host::DrawCall::Kind::Rectangle, corners, pen, brush);
    window->pixels.DrawRectangle(corners, pen, brush);
}

void drawEllipse(PlatformWindow* window, TRect corners, TColor pen, TColor brush) {
    host::Note(host::DrawCall::Kind::Ellipse, corners, pen, brush);
    window->pixels.DrawEllipse(corners, pen, brush);
}

// Without fonts of the backend's own, letters are blocks placed as a real line's.
void drawText(PlatformWindow* window, std::string_view text, const TFont& font,
              TAlignment alignment, TRect bounds) {
    const host::Backend& backend = TheBackend();
    if (backend.drawText != nullptr) {
        backend.drawText(window->backend, window->pixels, text, font, alignment, bounds);
        return;
    }
    TColor color = ColorToRGB(font.Color);
    TRect box = raster::DrawBlockText(window->pixels, text, font.Height, color, alignment, bounds);
    host::Note(host::DrawCall::Kind::Text, box, color);
}

TColor systemColor(TSystemColor color) {
    switch (color) {
    case TSystemColor::WindowText:
        return host::state.options->windowTextColor;
    case TSystemColor::ButtonFace:
        return host::state.options->buttonFaceColor;
    }
    return clBlack;
}

// --- timers ---

std::uintptr_t armTimer(TTimer& timer) { return host::state.timers.Arm(timer, TheBackend().now()); }
void disarmTimer(std::uintptr_t id) { host::state.timers.Disarm(id); }

// --- the message loop ---

bool handleMessage() {
    for (;;) {
        switch (host::DispatchOne()) {
        case host::Step::Dispatched:
            return true;
        case host::Step::Quit:
            return false;
        case host::Step::Idle:
            break;
        }
        if (!TheBackend().wait(host::state.timers.NextDue()))
            return false;
    }
}

void postQuit() { host::state.quitPosted = true; }

// --- process services ---

// By default a line on standard error. It starts with the program's name, as Unix programs'
// lines do; the title is a dialog's caption, which a terminal does not have.
void showErrorReport(std::string_view title, std::string_view text) {
    const host::Backend& backend = TheBackend();
    if (backend.reportError != nullptr) {
        backend.reportError(title, text);
        return;
    }
    std::fprintf(stderr, "%s: %.*s\n", host::state.options->programName.c_str(), int(text.size()),
                 text.data());
}

std::string loadFormResource(std::string_view name) {
    const auto& resources = host::state.options->resources;
    auto it = resources.find(name);
    if (it == resources.end())
        throw EFormDescriptionError(0, "no stored description named " + std::string(name));
    return it->second;
}

std::string commandLine() { return host::state.options->commandLine; }

// --- the user32 calls ---

bool getCursorPos(TPoint& point) {
    const host::Backend& backend = TheBackend();
    TPoint now;
    if (backend.readPointer != nullptr) {
        if (!backend.readPointer(now))
            return false;
        host::PointerAt(now);
    } else if (!host::state.pointerKnown) {
        host::state.pointerReadWhileUnknown = true;
    }
    point = host::state.pointer;
    return true;
}
std::string lastErrorText() { return TheBackend().lastErrorText(); }

std::uintptr_t findWindow(const char* className, const char* windowName) {
    const host::Backend& backend = TheBackend();
    return backend.findWindow != nullptr ? backend.findWindow(className, windowName) : 0;
}

void showWindowByHandle(std::uintptr_t window, int command) {
    const host::Backend& backend = TheBackend();
    if (backend.showWindowByHandle != nullptr)
        backend.showWindowByHandle(window, command);
}

} // namespace forms::platform
