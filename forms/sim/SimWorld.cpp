/*
 * Runs a window system in memory, with one World holding the monitors, pointer, clock, message
 * queue and windows. Reset must come first: it fills in the monitors and opens a host session on
 * Backend's function table, through which the host creates, shows, restyles and presents windows.
 * Injected input is queued as closures, which Advance has the host dispatch one at a time, moving
 * the clock to the next due timer once nothing is left to dispatch. Presented pixels are kept in
 * each window's shown surface, from which Screenshot composes the screen.
 */
#include "forms/sim/SimWorld.h"

#include <algorithm>

namespace forms::sim {

namespace {

TRect Centred(TRect rect) {
    TPoint at = host::CentredOrigin(rect.Width(), rect.Height());
    return {at.x, at.y, at.x + rect.Width(), at.y + rect.Height()};
}

// A window that covers the screen takes input on every monitor.
bool Under(const Window& window, TPoint point) {
    return window.visible && (window.covers || Contains(window.rect, point));
}

int FrameOf(const Window& window) { return window.hasFrame ? kFrameWidth : 0; }
int CaptionOf(const Window& window) { return window.hasFrame ? kCaptionHeight : 0; }

// The client area's size for the window's outer rectangle.
TRect ClientOf(const Window& window) {
    // A framed window of 100 x 100 has a client area of 94 x 75; one smaller than its own frame
    // has an empty client area, not a negative one.
    return {0, 0, std::max(0, window.rect.Width() - 2 * FrameOf(window)),
            std::max(0, window.rect.Height() - 2 * FrameOf(window) - CaptionOf(window))};
}

// The screen position of the client area's top-left corner.
TPoint ClientOrigin(const Window& window) {
    return {window.rect.Left + FrameOf(window),
            window.rect.Top + FrameOf(window) + CaptionOf(window)};
}

// Other programs' windows are named by their place in the list, offset so that no handle is 0.
constexpr std::uintptr_t kFirstOtherHandle = 0x10010;

} // namespace

// The simulated window system as the host's backend.
struct Backend {
    static World& W() { return World::Get(); }
    static Window& Of(host::BackendWindow* window) { return static_cast<Window&>(*window); }

    static host::BackendWindow* CreateWindow(const platform::WindowSpec& spec,
                                             PlatformWindow* hostWindow) {
        World& world = W();
        auto window = std::make_unique<Window>();
        window->hostWindow = hostWindow;
        window->cursor = spec.cursor;
        window->hasFrame = spec.look.Framed();
        // The position is the outer corner but the size is the client's, so the frame is added: a
        // framed client of 200 x 100 makes an outer rectangle of 206 x 125.
        TRect outer{spec.position.x, spec.position.y,
                    spec.position.x + spec.clientWidth + 2 * FrameOf(*window),
                    spec.position.y + spec.clientHeight + 2 * FrameOf(*window) +
                        CaptionOf(*window)};
        if (spec.placement == poScreenCenter)
            outer = Centred(outer);
        window->normalRect = outer;
        world.Place(*window, outer);
        // The list owns the window through a pointer, so its address, which the host and active_
        // hold, stays the same when the list grows or is reordered.
        world.windows_.push_back(std::move(window));
        Window& made = *world.windows_.back();
        // Runs once the window is in the list, because a topmost look moves it to the list's end.
        ApplyLook(&made, spec.look);
        return &made;
    }

    static void DestroyWindow(host::BackendWindow* window) {
        World& world = W();
        // Cleared before the window is freed, as a queued key press still looks at active_ when it
        // is dispatched.
        if (world.active_ == &Of(window))
            world.active_ = nullptr;
        std::erase_if(world.windows_, [window](const auto& w) { return w.get() == window; });
    }

    static void ShowWindow(host::BackendWindow* backendWindow) {
        Window& window = Of(backendWindow);
        if (window.visible)
            return;
        window.visible = true;
        host::Viewable(window.hostWindow, true);
        // The window system tells a window the pointer is over it when it appears there.
        W().SendMoveToWindowUnderPointer();
        // Activation reaches the host at once, while the move above is only queued and so arrives
        // after it.
        W().Activate(window);
    }

    static void HideWindow(host::BackendWindow* backendWindow) {
        Window& window = Of(backendWindow);
        window.visible = false;
        host::Viewable(window.hostWindow, false);
        if (W().active_ == &window)
            W().active_ = nullptr;
    }

    // Restyling moves the window under the pointer, and the window system sends a move event
    // that reports the unchanged position.
    static void ApplyLook(host::BackendWindow* backendWindow, const platform::WindowLook& look) {
        World& world = W();
        Window& window = Of(backendWindow);
        window.hasFrame = look.Framed();
        window.topmost = look.OnTop();
        window.maximized = look.Maximized();
        window.covers = look.CoversScreen();
        // The flags are set before this, since Place works out the client size from hasFrame.
        // normalRect is left alone, so a later look that is not maximised puts the window back.
        world.Place(window, window.maximized ? host::SaverMonitorRect() : window.normalRect);
        if (window.topmost) {
            auto it = std::find_if(world.windows_.begin(), world.windows_.end(),
                                   [&window](const auto& w) { return w.get() == &window; });
            // Moves the window to the top and keeps the order of the rest: A B C with B topmost
            // becomes A C B. A window that stops being topmost keeps its place.
            if (it != world.windows_.end())
                std::rotate(it, it + 1, world.windows_.end());
        }
        if (window.visible) {
            world.SendMoveToWindowUnderPointer();
            if (world.activateOnRestyle)
                world.Activate(window);
        }
    }

    static void ApplyCursor(host::BackendWindow* window, TCursor cursor) {
        Of(window).cursor = cursor;
    }

    static host::PresentStats Present(host::BackendWindow* backendWindow,
                                      const raster::Surface& drawn, raster::UnreadChanges& unread) {
        Window& window = Of(backendWindow);
        const raster::Changes changes = unread.List();
        // A surface of the new size must be there before single pixels are written, as their
        // indexes count in the drawn surface's width.
        if (window.shown.Width() != drawn.Width() || window.shown.Height() != drawn.Height())
            window.shown = Surface(drawn.Width(), drawn.Height());
        if (changes.whole)
            window.shown.CopyRect(drawn, {0, 0, drawn.Width(), drawn.Height()});
        // Indexes run row by row: at width 100, index 250 is x 50, y 2. The lower limit of 1
        // avoids a division by zero for an empty surface.
        const auto width = std::uint32_t(std::max(drawn.Width(), 1));
        for (const raster::PixelChange& change : changes.pixels)
            window.shown.SetPixel(int(change.index % width), int(change.index / width),
                                  change.color);
        World& world = W();
        if (world.recordPresentations)
            world.presentations.push_back(
                {&window, changes.whole, {changes.pixels.begin(), changes.pixels.end()}});
        std::uint32_t sent = changes.Count(drawn.Width(), drawn.Height());
        return {1, sent, sent};
    }

    static bool Dispatch(bool) {
        World& world = W();
        if (world.queue_.empty())
            return false;
        // The message leaves the queue before it runs, so one that dispatches further messages
        // itself takes the next one and not itself again.
        auto message = std::move(world.queue_.front());
        world.queue_.pop_front();
        message();
        return true;
    }

    // With nothing queued and no timer armed, nothing will ever arrive again.
    static bool Wait(std::optional<std::uint64_t> deadline) {
        if (!deadline)
            return false;
        // Waiting takes no real time: the clock jumps to the deadline, and a deadline already past
        // does not turn it back.
        W().now_ = std::max(W().now_, *deadline);
        return true;
    }

    static std::uint64_t Now() { return W().now_; }

    static std::span<const host::Monitor> Monitors() { return W().monitors_; }

    static bool ReadPointer(TPoint& point) {
        if (W().failCursorReads)
            return false;
        point = W().pointer_;
        return true;
    }

    // The text Windows gives for ERROR_ACCESS_DENIED, the error of a refused pointer read.
    static std::string LastErrorText() { return "Access is denied."; }

    static std::uintptr_t FindWindow(const char* className, const char* windowName) {
        const auto& others = W().others_;
        // Only a search by class name alone can succeed; giving a window name as well finds
        // nothing. The first match wins, and hidden windows are found too.
        for (std::size_t i = 0; i < others.size(); ++i)
            if (className != nullptr && others[i].className == className && windowName == nullptr)
                return kFirstOtherHandle + i;
        return 0;
    }

    static void ShowWindowByHandle(std::uintptr_t handle, int command) {
        auto& others = W().others_;
        // The lower bound is tested first because the unsigned subtraction would wrap round for a
        // smaller handle. Handle 0x10012 is the window at index 2; command 0 hides it and any
        // other shows it.
        if (handle >= kFirstOtherHandle && handle - kFirstOtherHandle < others.size())
            others[handle - kFirstOtherHandle].visible = command != 0;
    }

    static int PixelsPerInch() { return W().pixelsPerInch; }

    static void ReportError(std::string_view title, std::string_view text) {
        W().errorReports_.push_back({std::string(title), std::string(text)});
    }

    // The functions are static and reach their state through World::Get(), so the table can be a
    // constant that outlasts each session.
    static constexpr host::Backend kTable{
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
        .readPointer = ReadPointer,
        .lastErrorText = LastErrorText,
        .findWindow = FindWindow,
        .showWindowByHandle = ShowWindowByHandle,
        .pixelsPerInch = PixelsPerInch,
        .reportError = ReportError,
        .close = nullptr,
    };
};

World& World::Get() {
    static World world;
    return world;
}

// A screen has at least one pixel each way, as any real display mode has. The world's own
// colours are the classic scheme's.
void World::Reset(int screenWidth, int screenHeight) {
    Reset({{"DISPLAY1", {0, 0, std::max(1, screenWidth), std::max(1, screenHeight)}, 1.0, true}});
}

// The pointer starts in the middle of the primary monitor, as Windows starts it.
void World::Reset(std::vector<host::Monitor> monitors, std::string saverMonitor) {
    // The old session ends while its windows and queue still exist. The assignment below replaces
    // the members in the order they are declared, with session_ last, so it would otherwise end
    // after they had gone.
    session_.reset();
    *this = World();
    SetMonitors(std::move(monitors));
    auto primary = std::find_if(monitors_.begin(), monitors_.end(),
                                [](const host::Monitor& monitor) { return monitor.primary; });
    // Without a primary the first monitor stands in; SetMonitors has made sure there is one.
    TRect middleOf = primary != monitors_.end() ? primary->rect : monitors_.front().rect;
    pointer_ = {middleOf.Left + middleOf.Width() / 2, middleOf.Top + middleOf.Height() / 2};
    process.windowTextColor = kWindowTextColor;
    process.buttonFaceColor = kButtonFaceColor;
    process.saverMonitor = std::move(saverMonitor);
    // Opened last, so that the session starts with the monitors, pointer and options already in
    // place.
    session_ = std::make_unique<host::Session>(Backend::kTable, process);
}

// A screen has at least one monitor of at least one pixel each way, as any real display has. It
// reaches from 0,0 or from its monitors' top-left corner, whichever lies further out: on Windows a
// monitor left of or above the primary stands at negative coordinates.
void World::SetMonitors(std::vector<host::Monitor> monitors) {
    if (monitors.empty())
        monitors.push_back({"DISPLAY1", {0, 0, 1, 1}, 1.0, true});
    monitors_ = std::move(monitors);
    screen_ = {0, 0, 1, 1};
    // A primary of 1920 x 1080 with a monitor 1280 wide to its left gives a screen from -1280 to
    // 1920, 3200 pixels across.
    for (const host::Monitor& monitor : monitors_)
        screen_ = Union(screen_, monitor.rect);
    pointer_ = ClampToScreen(pointer_);
}

TPoint World::ClampToScreen(TPoint point) const {
    // Right and Bottom lie just outside the screen, hence the 1 taken off. SetMonitors keeps the
    // screen at least one pixel each way, so the limits never cross.
    return {std::clamp(point.x, screen_.Left, screen_.Right - 1),
            std::clamp(point.y, screen_.Top, screen_.Bottom - 1)};
}

void World::RecordDrawing(bool on) {
    void (*keep)(const host::DrawCall&) = [](const host::DrawCall& call) {
        Get().drawCalls.push_back(call);
    };
    host::WatchDrawing(on ? keep : nullptr);
}

std::uintptr_t World::AddOtherWindow(std::string className, TRect rect, TColor color) {
    others_.push_back({std::move(className), rect, color});
    // Other windows are only ever added, so a handle names the same one until Reset.
    return kFirstOtherHandle + others_.size() - 1;
}

bool World::OtherWindowVisible(std::uintptr_t handle) const {
    return handle >= kFirstOtherHandle && handle - kFirstOtherHandle < others_.size() &&
           others_[handle - kFirstOtherHandle].visible;
}

Window& World::WindowOf(PlatformWindow* window) {
    return static_cast<Window&>(*host::BackendOf(window));
}

// ---------------------------------------------------------------------------------------------
// Time

void World::Advance(std::uint64_t ms) {
    const std::uint64_t until = now_ + ms;
    // Time moves only when nothing is left to dispatch. From 100 with ms 50 and timers due at 120
    // and 160, the clock stops at 120 for the first and ends at 150 with the second still waiting.
    for (;;) {
        host::Step step = host::DispatchOne();
        if (step == host::Step::Quit)
            return;
        if (step == host::Step::Dispatched)
            continue;
        std::optional<std::uint64_t> due = host::NextTimerDue();
        if (!due || *due > until)
            break;
        now_ = std::max(now_, *due);
    }
    // A handler that waits can already have carried the clock past the end of this run, and it
    // must not go back.
    now_ = std::max(now_, until);
}

// ---------------------------------------------------------------------------------------------
// Input

void World::PressKey(WORD key, TShiftState shift) {
    // The active window is looked up when the message is dispatched, not when the key is pressed,
    // so messages queued earlier can change who gets it. With none active the key is lost.
    Enqueue([this, key, shift] {
        if (active_ != nullptr)
            host::KeyDown(active_->hostWindow, key, shift);
    });
}

void World::PressButton(Button button, bool doubleClick) {
    (void)doubleClick; // a double click reaches the form as a press of the same button
    Enqueue([this, button] {
        Window* window = WindowUnderPointer();
        if (window == nullptr)
            return;
        // Forms take client coordinates: for a framed window at 100,50 the origin is 103,72, so a
        // pointer at 110,80 is reported as 7,8.
        TPoint origin = ClientOrigin(*window);
        host::ButtonDown(window->hostWindow, button, ssNone, pointer_.x - origin.x,
                         pointer_.y - origin.y);
    });
}

void World::MovePointer(int x, int y) {
    TPoint to = ClampToScreen({x, y});
    // Compared after clamping, so pushing further against the screen's edge sends nothing.
    if (to == pointer_)
        return;
    pointer_ = to;
    SendMoveToWindowUnderPointer();
}

void World::NudgePointer() { SendMoveToWindowUnderPointer(); }

void World::SendMoveToWindowUnderPointer() {
    // The position is read at dispatch: two moves made before a Pump send two events, both with
    // the second position.
    Enqueue([this] {
        Window* window = WindowUnderPointer();
        if (window == nullptr)
            return;
        TRect client = ClientOf(*window);
        TPoint origin = ClientOrigin(*window);
        TPoint at{pointer_.x - origin.x, pointer_.y - origin.y};
        // A covering window also hears of moves outside its client area, with coordinates that can
        // be negative on a monitor to its left. For others, moves over the frame are dropped.
        if (window->covers ||
            (at.x >= 0 && at.y >= 0 && at.x < client.Right && at.y < client.Bottom))
            host::MouseMove(window->hostWindow, ssNone, at.x, at.y);
    });
}

Window* World::WindowUnderPointer() {
    // Searched from the end, since the list is stored bottom first and the uppermost window takes
    // the input.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (Under(**it, pointer_))
            return it->get();
    return nullptr;
}

// A maximised window follows the saver's monitor, unless the host has closed it for that
// monitor's loss.
void World::ChangeMonitors(std::vector<host::Monitor> monitors) {
    Enqueue([this, monitors = std::move(monitors)]() mutable {
        // The new monitors are stored before the host is told, so that it reads the new list.
        // Windows are placed last, as the host may have closed some by then.
        SetMonitors(std::move(monitors));
        host::MonitorsChanged();
        if (host::SaverMonitor() == nullptr)
            return;
        for (auto& window : windows_)
            if (window->maximized)
                Place(*window, host::SaverMonitorRect());
    });
}

void World::ResizeScreen(int width, int height) {
    // Copies the first monitor, so its name, scale and primary flag outlive the change of size.
    host::Monitor one = monitors_.front();
    one.rect = {0, 0, std::max(1, width), std::max(1, height)};
    ChangeMonitors({one});
}

bool World::PointerVisible() const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (Under(**it, pointer_))
            return (*it)->cursor != crNone;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Windows

void World::Place(Window& window, TRect rect) {
    window.rect = rect;
    TRect client = ClientOf(window);
    host::Placed(window.hostWindow, rect, client.Right, client.Bottom);
}

void World::Activate(Window& window) {
    // Set before the host is told, so whatever the form does in answer already finds itself
    // active. Activating the active window again counts too.
    active_ = &window;
    ++activations_;
    host::Activated(window.hostWindow);
}

// The screen's pixel at 0,0 is its top-left corner, ScreenRect()'s Left and Top.
Surface World::Screenshot() const {
    Surface screen(screen_.Width(), screen_.Height(), kDesktopColor);
    // Moves screen coordinates onto the picture: with the screen's Left at -1280, a monitor there
    // is drawn from column 0.
    auto fill = [&](TRect rect, TColor color) {
        screen.FillRect({rect.Left - screen_.Left, rect.Top - screen_.Top,
                         rect.Right - screen_.Left, rect.Bottom - screen_.Top},
                        color);
    };
    for (const OtherWindow& other : others_)
        if (other.visible)
            fill(other.rect, other.color);
    for (const auto& window : windows_) {
        if (!window->visible)
            continue;
        // Painted before the window's own pixels, which then lie on top, and after the windows
        // below it, which the black hides.
        if (window->covers)
            for (const host::Monitor& monitor : monitors_)
                if (host::RoleOf(monitor.name) == MonitorRole::Black)
                    fill(monitor.rect, clBlack);
        TPoint origin = ClientOrigin(*window);
        if (window->hasFrame) {
            // The whole outer rectangle is filled first; the caption and the client pixels then go
            // over it, leaving the border visible.
            fill(window->rect, kButtonFaceColor);
            fill({origin.x, origin.y - kCaptionHeight, window->rect.Right - kFrameWidth, origin.y},
                 kCaptionColor);
        }
        // Takes the pixels last presented, not those last drawn, so drawing the host has yet to
        // present does not appear.
        screen.Blit(window->shown, origin.x - screen_.Left, origin.y - screen_.Top);
    }
    return screen;
}

} // namespace forms::sim
