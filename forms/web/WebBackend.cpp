#include "forms/web/WebBackend.h"

#include "forms/host/Host.h"
#include "forms/raster/DamageRegion.h"
#include "forms/web/DomKeys.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// --- the page's side (shell/web/tavik-page.js sets Module.tavikPage) ---

// Copies the rectangle x, y, w, h of a window's pixels (RGBA, width by height, at pixels) to the
// canvas, the window's top-left corner at left, top.
EM_JS(void, tavik_page_put,
      (const void* pixels, int width, int height, int left, int top, int x, int y, int w, int h),
      { Module.tavikPage.put(HEAPU8, pixels, width, height, left, top, x, y, w, h); });
EM_JS(void, tavik_page_clear, (int x, int y, int w, int h),
      { Module.tavikPage.clear(x, y, w, h); });
EM_JS(void, tavik_page_cursor, (int hidden), { Module.tavikPage.cursor(hidden != 0); });
// Calls tavik_web_frame at the screen's next frame.
EM_JS(void, tavik_page_frame, (), { Module.tavikPage.frame(); });
// Calls tavik_pump after ms milliseconds, in place of any call asked for before; -1: none.
EM_JS(void, tavik_page_wake, (double ms), { Module.tavikPage.wake(ms); });
EM_JS(void, tavik_page_report, (const char* title, int titleLength, const char* text, int length),
      { Module.tavikPage.report(UTF8ToString(title, titleLength), UTF8ToString(text, length)); });
EM_JS(void, tavik_page_closed, (), { Module.tavikPage.closed(); });

namespace forms::web {

namespace {

// A window of the program: where it stands on the canvas, and its pixels as the canvas takes
// them, RGBA in memory order, kept whole so that a frame copies only the rectangles that changed.
struct Window : host::BackendWindow {
    PlatformWindow* hostWindow = nullptr;
    TRect rect;       // on the canvas, in device pixels
    TRect normalRect; // before maximising
    bool visible = false;
    bool maximized = false;
    bool covers = false;
    std::vector<std::uint32_t> rgba;
    int width = 0, height = 0;
    // What changed since the canvas last took a frame.
    raster::DamageRegion unshown;
};

// An event of the page, kept until the host's dispatch takes it.
struct Event {
    enum class Kind { Screen, Key, Button, Move, Leave, Shown, Close } kind;
    int a = 0, b = 0; // key: its code; button: which; screen: width and height
    unsigned modifiers = 0, buttons = 0;
    int x = 0, y = 0;
    double scale = 1.0;
};

struct State {
    std::vector<std::unique_ptr<Window>> windows; // stacking order, bottom first
    Window* active = nullptr;
    std::array<host::Monitor, 1> monitor{host::Monitor{"canvas", {0, 0, 1, 1}, 1.0, true}};
    std::array<Event, 256> queue{};
    std::size_t head = 0, count = 0;
    bool frameAsked = false;
    bool inFrame = false; // the browser draws a frame: presents go to the canvas
};

State state;

constexpr std::uint32_t kOpaque = 0xFF000000;

// 0x00BBGGRR is, in a little-endian word, R, G, B and a fourth byte: the canvas's order.
std::uint32_t RgbaOf(TColor color) { return color | kOpaque; }

Window& WindowOf(host::BackendWindow* window) { return static_cast<Window&>(*window); }

void ClearOnCanvas(const TRect& rect) {
    tavik_page_clear(rect.Left, rect.Top, rect.Width(), rect.Height());
}

// The canvas shows a new place or size of the window at the next frame, whole.
void Place(Window& window, TRect rect) {
    if (window.visible && rect != window.rect)
        ClearOnCanvas(window.rect);
    window.rect = rect;
    if (rect.Width() != window.width || rect.Height() != window.height) {
        window.width = rect.Width();
        window.height = rect.Height();
        window.rgba.assign(std::size_t(window.width) * std::size_t(window.height), kOpaque);
        // Room to cover the runs of a frame's changes before they are joined into at most
        // kMostRects rectangles; short of it, the region would cover the whole window.
        std::size_t room = raster::SoftwareWindow::RecordRoomFor(window.width, window.height);
        window.unshown.Reserve(window.width, window.height, room, room / 4);
    }
    window.unshown.MarkWhole();
    host::Placed(window.hostWindow, rect, window.width, window.height);
}

TRect Centred(int width, int height) {
    TPoint at = host::CentredOrigin(width, height);
    return {at.x, at.y, at.x + width, at.y + height};
}

void AskFrame() {
    if (state.frameAsked)
        return;
    state.frameAsked = true;
    tavik_page_frame();
}

// A window that covers the screen takes input anywhere on the canvas.
Window* WindowAt(TPoint point) {
    for (auto it = state.windows.rbegin(); it != state.windows.rend(); ++it) {
        const Window& w = **it;
        if (w.visible && (w.covers || Contains(w.rect, point)))
            return it->get();
    }
    return nullptr;
}

// --- the table ---

host::BackendWindow* CreateWindow(const platform::WindowSpec& spec, PlatformWindow* hostWindow) {
    auto window = std::make_unique<Window>();
    window->hostWindow = hostWindow;
    TRect rect{spec.position.x, spec.position.y, spec.position.x + spec.clientWidth,
               spec.position.y + spec.clientHeight};
    if (spec.placement == poScreenCenter)
        rect = Centred(spec.clientWidth, spec.clientHeight);
    window->normalRect = rect;
    state.windows.push_back(std::move(window));
    Window& made = *state.windows.back();
    Place(made, rect);
    return &made;
}

void DestroyWindow(host::BackendWindow* backendWindow) {
    Window& window = WindowOf(backendWindow);
    if (window.visible)
        ClearOnCanvas(window.rect);
    if (state.active == &window)
        state.active = nullptr;
    std::erase_if(state.windows, [&window](const auto& w) { return w.get() == &window; });
}

void ShowWindow(host::BackendWindow* backendWindow) {
    Window& window = WindowOf(backendWindow);
    if (window.visible)
        return;
    window.visible = true;
    window.unshown.MarkWhole();
    host::Viewable(window.hostWindow, true);
    state.active = &window;
    host::Activated(window.hostWindow);
}

void HideWindow(host::BackendWindow* backendWindow) {
    Window& window = WindowOf(backendWindow);
    if (window.visible)
        ClearOnCanvas(window.rect);
    window.visible = false;
    host::Viewable(window.hostWindow, false);
    if (state.active == &window)
        state.active = nullptr;
}

// A maximised window is the whole canvas; a frame, a caption and stacking above other programs
// have no meaning on a page.
void ApplyLook(host::BackendWindow* backendWindow, const platform::WindowLook& look) {
    Window& window = WindowOf(backendWindow);
    window.maximized = look.Maximized();
    window.covers = look.CoversScreen();
    Place(window, window.maximized ? host::SaverMonitorRect() : window.normalRect);
}

void ApplyCursor(host::BackendWindow*, TCursor cursor) { tavik_page_cursor(cursor == crNone); }

// The pixels that changed since the canvas last took them, brought from the drawn window into the
// canvas's copy, and the rectangles around them copied into the canvas.
host::PresentStats ShowUnshown(Window& window, const raster::Surface& drawn) {
    std::span<const TColor> pixels = drawn.Pixels();
    if (window.unshown.Whole())
        std::transform(pixels.begin(), pixels.end(), window.rgba.begin(), RgbaOf);
    else
        for (std::uint32_t index : window.unshown.Pixels())
            window.rgba[index] = RgbaOf(pixels[index]);
    std::span<const TRect> rects = window.unshown.Rects();
    for (const TRect& rect : rects)
        tavik_page_put(window.rgba.data(), window.width, window.height, window.rect.Left,
                       window.rect.Top, rect.Left, rect.Top, rect.Width(), rect.Height());
    host::PresentStats stats{std::uint32_t(rects.size()), 0, raster::AreaOf(rects)};
    window.unshown.Clear();
    return stats;
}

// The canvas takes a frame only when the browser is about to draw one (an animation frame):
// between frames a present is held, its changes kept by where they are, and the window is
// presented again in the next frame, with every change since; a page the browser does not draw
// (hidden) holds one set of changes, however many ticks come.
host::PresentStats Present(host::BackendWindow* backendWindow, const raster::Surface& drawn,
                           raster::UnreadChanges& unread) {
    const raster::Changes changes = unread.List();
    Window& window = WindowOf(backendWindow);
    if (drawn.Width() != window.width || drawn.Height() != window.height)
        return {};
    window.unshown.Add(changes);
    std::uint32_t changed = changes.Count(drawn.Width(), drawn.Height());
    if (!state.inFrame) {
        AskFrame();
        return {0, changed, 0, true};
    }
    host::PresentStats stats = ShowUnshown(window, drawn);
    stats.changed = changed;
    return stats;
}

bool TakeEvent(Event& event) {
    if (state.count == 0)
        return false;
    event = state.queue[state.head];
    state.head = (state.head + 1) % state.queue.size();
    --state.count;
    return true;
}

// The window the pointer of the event is over, reported to the host where it is, and the
// pointer's place in that window's client area; null when it is over none.
Window* PointedWindow(const Event& event, TPoint& client) {
    TPoint at{event.x, event.y};
    host::PointerAt(at);
    Window* window = WindowAt(at);
    if (window != nullptr)
        client = {at.x - window->rect.Left, at.y - window->rect.Top};
    return window;
}

void MoveTo(const Event& event) {
    TPoint client;
    if (Window* window = PointedWindow(event, client))
        host::MouseMove(window->hostWindow, HeldOfDom(event.modifiers, event.buttons), client.x,
                        client.y);
}

void PressButton(const Event& event) {
    TPoint client;
    if (Window* window = PointedWindow(event, client))
        host::ButtonDown(window->hostWindow, host::PointerButton(event.a),
                         HeldOfDom(event.modifiers, event.buttons), client.x, client.y);
}

// Shown again, or its context restored, the canvas may have lost what it showed: the next frame
// copies each window whole from its pixels, which are current, hidden or not.
void ShowAgain() {
    for (auto& window : state.windows)
        window->unshown.MarkWhole();
    AskFrame();
}

// The canvas is one monitor; a maximised window follows its size.
void ResizeScreen(const Event& event) {
    host::Monitor& monitor = state.monitor[0];
    monitor.rect = {0, 0, std::max(1, event.a), std::max(1, event.b)};
    monitor.scale = event.scale;
    host::MonitorsChanged();
    ShowAgain(); // a canvas of a new size has lost what it showed
    if (host::SaverMonitor() == nullptr)
        return;
    for (auto& window : state.windows)
        if (window->maximized)
            Place(*window, host::SaverMonitorRect());
}

void Handle(const Event& event) {
    switch (event.kind) {
    case Event::Kind::Screen:
        return ResizeScreen(event);
    case Event::Kind::Key:
        if (state.active != nullptr)
            host::KeyDown(state.active->hostWindow, VirtualKeyOfDom(unsigned(event.a)),
                          HeldOfDom(event.modifiers, 0));
        return;
    case Event::Kind::Button:
        return PressButton(event);
    case Event::Kind::Move:
        return MoveTo(event);
    case Event::Kind::Leave:
        return host::PointerUnknown();
    case Event::Kind::Shown:
        return ShowAgain();
    case Event::Kind::Close:
        return host::CloseAll();
    }
}

bool Dispatch(bool) {
    Event event;
    if (!TakeEvent(event))
        return false;
    Handle(event);
    return true;
}

// The loop never waits here: Pump returns to the browser instead.
bool Wait(std::optional<std::uint64_t>) { return false; }

std::uint64_t Now() { return std::uint64_t(emscripten_get_now()); }

std::span<const host::Monitor> Monitors() { return state.monitor; }

std::string LastErrorText() { return {}; }

void ReportError(std::string_view title, std::string_view text) {
    tavik_page_report(title.data(), int(title.size()), text.data(), int(text.size()));
}

void Close() {
    for (auto& window : state.windows)
        if (window->visible)
            ClearOnCanvas(window->rect);
    state.windows.clear();
    state.active = nullptr;
    state.count = 0;
    tavik_page_wake(-1);
    tavik_page_closed();
}

constexpr host::Backend kTable{
    .createWindow = CreateWindow,
    .destroyWindow = DestroyWindow,
    .showWindow = ShowWindow,
    .hideWindow = HideWindow,
    .applyLook = ApplyLook,
    .applyCursor = ApplyCursor,
    .present = Present,
    .flush = nullptr,
    .drawText = nullptr,
    .dispatch = Dispatch,
    .wait = Wait,
    .now = Now,
    .monitors = Monitors,
    .readPointer = nullptr,
    .lastErrorText = LastErrorText,
    .findWindow = nullptr,
    .showWindowByHandle = nullptr,
    .pixelsPerInch = nullptr,
    .reportError = ReportError,
    .close = Close,
};

// A queue full of events the loop has not taken drops the newest: the page hands over each event
// and pumps at once, so only a program stuck in a handler fills it.
void Enqueue(const Event& event) {
    if (state.count == state.queue.size())
        return;
    state.queue[(state.head + state.count) % state.queue.size()] = event;
    ++state.count;
}

} // namespace

const host::Backend& Open() { return kTable; }

bool Pump() {
    struct FrameEnd {
        ~FrameEnd() { state.inFrame = false; }
    } frameEnd;
    for (;;) {
        switch (host::DispatchOne()) {
        case host::Step::Dispatched:
            continue;
        case host::Step::Quit:
            return false;
        case host::Step::Idle:
            break;
        }
        break;
    }
    std::optional<std::uint64_t> due = host::NextTimerDue();
    std::uint64_t now = Now();
    tavik_page_wake(due ? double(*due > now ? *due - now : 0) : -1.0);
    return true;
}

} // namespace forms::web

// --- what the page calls ---

using forms::web::Event;

extern "C" {

// The canvas's size in device pixels, and device pixels per CSS pixel.
EMSCRIPTEN_KEEPALIVE void tavik_web_screen(int width, int height, double scale) {
    forms::host::Monitor& monitor = forms::web::state.monitor[0];
    if (forms::web::state.windows.empty()) {
        // No session draws yet: the next one starts on this size.
        monitor.rect = {0, 0, std::max(1, width), std::max(1, height)};
        monitor.scale = scale;
        return;
    }
    forms::web::Enqueue({Event::Kind::Screen, width, height, 0, 0, 0, 0, scale});
}

EMSCRIPTEN_KEEPALIVE void tavik_web_key(int keyCode, unsigned modifiers) {
    forms::web::Enqueue({Event::Kind::Key, keyCode, 0, modifiers});
}

// button: a PointerButton; x, y on the canvas in device pixels.
EMSCRIPTEN_KEEPALIVE void tavik_web_button(int button, unsigned modifiers, unsigned buttons, int x,
                                           int y) {
    forms::web::Enqueue({Event::Kind::Button, button, 0, modifiers, buttons, x, y});
}

EMSCRIPTEN_KEEPALIVE void tavik_web_move(unsigned modifiers, unsigned buttons, int x, int y) {
    forms::web::Enqueue({Event::Kind::Move, 0, 0, modifiers, buttons, x, y});
}

EMSCRIPTEN_KEEPALIVE void tavik_web_leave() { forms::web::Enqueue({Event::Kind::Leave}); }
EMSCRIPTEN_KEEPALIVE void tavik_web_shown() { forms::web::Enqueue({Event::Kind::Shown}); }
// The page wants the program to end (it left full screen), as a signal to end it would.
EMSCRIPTEN_KEEPALIVE void tavik_web_close() { forms::web::Enqueue({Event::Kind::Close}); }

// The browser is about to draw a frame: each window with changes held asks the host for a present,
// which the pump that follows brings (Pump closes the frame).
EMSCRIPTEN_KEEPALIVE void tavik_web_frame() {
    forms::web::state.frameAsked = false;
    forms::web::state.inFrame = true;
    for (auto& window : forms::web::state.windows)
        if (window->visible && !window->unshown.Empty())
            forms::host::FrameWanted(window->hostWindow);
}

} // extern "C"
