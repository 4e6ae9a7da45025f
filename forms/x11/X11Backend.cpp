// The X11 backend of the host: windows of our own (or the one an XScreenSaver daemon gives us),
// their pixels as points or images, and the server's events as the host's reports.
#include "forms/fonts/TextPainter.h"
#include "forms/host/Backend.h"
#include "forms/keys/Modifiers.h"
#include "forms/keys/VirtualKeys.h"
#include "forms/posix/Wait.h"
#include "forms/x11/Connection.h"
#include "forms/x11/Image.h"
#include "forms/x11/Monitors.h"
#include "forms/x11/WindowManager.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

// Xlib's internal send, for a flush that does not read (below); the header defines min and max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace forms::x11 {

// One form's window: its own top-level window, or the foreign window it draws into. A window that
// covers the screen spans the whole X screen, black but for the saver's monitor, where the form's
// pixels stand.
struct X11Window : host::BackendWindow {
    PlatformWindow* handle = nullptr; // the host's name for it
    Window xid = 0;
    platform::WindowLook look;
    TPosition placement = poDesigned;
    bool foreign = false;    // another program's window, or the root: drawn into, nothing more
    bool gone = false;       // destroyed under the program
    bool shown = false;      // mapped by the program
    bool viewable = false;   // the server shows it
    bool reparented = false; // a window manager has framed it
    bool wantsInput = false; // a full-screen surface that takes the keyboard and pointer
    bool hasInput = false;
    unsigned states = 0; // the _NET_WM_STATE bits asked for
    TRect rect;          // the X window, screen coordinates
    TRect normalRect;    // the same while not maximised
    TPoint origin;       // where the form's client area stands in the X window
    int width = 0;       // the client area's size as the host has it
    int height = 0;
    std::unique_ptr<Image> image;
};

namespace {

constexpr long kOwnWindowEvents = KeyPressMask | ButtonPressMask | PointerMotionMask |
                                  EnterWindowMask | ExposureMask | StructureNotifyMask |
                                  VisibilityChangeMask | FocusChangeMask;
// A foreign window is watched for its size and its end, and for nothing else: the XScreenSaver
// daemon owns its input, and selecting button presses on its window fails.
constexpr long kForeignWindowEvents = StructureNotifyMask;

// What the backend holds for one session of the host. The session's end puts a fresh one in its
// place, so that the next session starts from nothing.
struct Session {
    std::vector<X11Window*> windows;
    std::vector<host::Monitor> monitors; // read again after every change the server reports
    TRect screenRect;                    // the root window's, as its last ConfigureNotify said
    std::optional<keys::ModifierBits> modifierBits;
    Cursor blankCursor = 0;
    Cursor arrowCursor = 0;
};

Session session;

Display* TheDisplay() { return Connection::Get().display(); }

X11Window* WindowOf(Window xid) {
    for (X11Window* w : session.windows)
        if (w->xid == xid)
            return w;
    return nullptr;
}

TRect ScreenRect() {
    if (session.screenRect.Right == 0) {
        const Connection& c = Connection::Get();
        session.screenRect = {0, 0, DisplayWidth(c.display(), c.screen()),
                              DisplayHeight(c.display(), c.screen())};
    }
    return session.screenRect;
}

// Read again after every change the server reports.
std::span<const host::Monitor> Monitors() {
    if (session.monitors.empty())
        session.monitors = Connection::Get().monitors().Read(ScreenRect());
    return session.monitors;
}

// ---------------------------------------------------------------------------------------------
// Size, input and pointer

// What of the X window at rect shows black, in its own coordinates: on a window that covers the
// screen, what the monitors' roles make black.
std::vector<TRect> BlackOf(const X11Window& w, TRect rect, TRect client) {
    if (w.foreign || !w.look.CoversScreen())
        return {};
    std::vector<TRect> black = BlackAreas(Monitors(), rect, client);
    for (TRect& r : black)
        r = {r.Left - rect.Left, r.Top - rect.Top, r.Right - rect.Left, r.Bottom - rect.Top};
    return black;
}

// The X window stands at rect and the form's client area at client, both in screen coordinates.
// Pixels the same size as before but elsewhere in the X window are shown again whole.
void Resize(X11Window& w, TRect rect, TRect client) {
    bool sized = client.Width() != w.width || client.Height() != w.height;
    TPoint origin{client.Left - rect.Left, client.Top - rect.Top};
    bool moved = origin.x != w.origin.x || origin.y != w.origin.y;
    w.rect = rect;
    w.origin = origin;
    w.width = client.Width();
    w.height = client.Height();
    if (sized)
        w.image->Resize(w.width, w.height);
    w.image->Place(origin, BlackOf(w, rect, client));
    host::Placed(w.handle, client, w.width, w.height);
    if (moved && !sized)
        host::Exposed(w.handle);
}

void Resize(X11Window& w, TRect rect) { Resize(w, rect, rect); }

// A full-screen surface takes the keyboard focus and the keyboard and pointer, so that input
// reaches it whether or not a window manager gives it the focus. The server refuses both until
// the window is viewable; until then this waits for the window's next map or visibility change.
void TakeInput(X11Window& w) {
    if (!w.wantsInput || w.hasInput || !w.viewable || w.foreign)
        return;
    Display* display = TheDisplay();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, w.xid, &attributes) == 0 ||
        attributes.map_state != IsViewable)
        return;
    XSetInputFocus(display, w.xid, RevertToParent, CurrentTime);
    int keyboard = XGrabKeyboard(display, w.xid, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    XGrabPointer(display, w.xid, True, ButtonPressMask | PointerMotionMask | EnterWindowMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    w.hasInput = keyboard == GrabSuccess;
}

Cursor BlankCursor() {
    if (session.blankCursor == 0) {
        Display* display = TheDisplay();
        const char nothing[1] = {0};
        Pixmap empty = XCreateBitmapFromData(display, Connection::Get().root(), nothing, 1, 1);
        XColor black{};
        session.blankCursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
        XFreePixmap(display, empty);
    }
    return session.blankCursor;
}

Cursor ArrowCursor() {
    if (session.arrowCursor == 0)
        session.arrowCursor = XCreateFontCursor(TheDisplay(), XC_left_ptr);
    return session.arrowCursor;
}

// ---------------------------------------------------------------------------------------------
// Creating windows

void AdoptForeignWindow(X11Window& w) {
    const Connection& c = Connection::Get();
    const Options& options = c.options();
    w.xid = options.mainWindow == MainWindow::Root ? c.root() : Window(options.givenWindow);
    w.foreign = true;
    w.viewable = true;
    XWindowAttributes attributes{};
    {
        ErrorTrap trap;
        if (XGetWindowAttributes(c.display(), w.xid, &attributes) == 0 || trap.Failed())
            throw EOSError("the window to draw into has gone");
    }
    XSelectInput(c.display(), w.xid, kForeignWindowEvents);
    Connection::Get().WatchForeignWindow(w.xid);
    w.image = std::make_unique<Image>(c.display(), w.xid, attributes.visual, attributes.depth,
                                      c.shmEventBase());
    Resize(w, {0, 0, attributes.width, attributes.height});
}

void CreateOwnWindow(X11Window& w, const platform::WindowSpec& spec) {
    const Connection& c = Connection::Get();
    Display* display = c.display();
    int width = std::max(spec.clientWidth, 1);
    int height = std::max(spec.clientHeight, 1);
    TPoint at =
        spec.placement == poScreenCenter ? host::CentredOrigin(width, height) : spec.position;
    int left = at.x;
    int top = at.y;
    XSetWindowAttributes attributes{};
    // No background: nothing flashes between the server's clearing and the form's paint.
    attributes.background_pixmap = None;
    attributes.event_mask = kOwnWindowEvents;
    w.xid = XCreateWindow(display, c.root(), left, top, unsigned(width), unsigned(height), 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask,
                          &attributes);
    w.normalRect = {left, top, left + width, top + height};
    SetIdentity(w.xid, spec);
    Visual* visual = DefaultVisual(display, c.screen());
    int depth = DefaultDepth(display, c.screen());
    w.image = std::make_unique<Image>(display, w.xid, visual, depth, c.shmEventBase());
    Resize(w, w.normalRect);
}

// A maximised window fills the saver's monitor; one that covers the screen spans all of it.
// Without a window manager the window goes where it asks, and a window manager that knows none of
// the states asked for takes this as the next best. A window manager makes a window full screen on
// the monitor it stands on, or on every monitor when asked (AskForEveryMonitor), and is not asked
// for the whole screen: it would take that as a move to another monitor.
void Place(X11Window& w) {
    TRect client = w.look.Maximized() ? host::SaverMonitorRect() : w.normalRect;
    bool spans = w.look.CoversScreen() && !WindowManagerRuns();
    TRect rect = spans ? ScreenRect() : client;
    XMoveResizeWindow(TheDisplay(), w.xid, rect.Left, rect.Top, unsigned(rect.Width()),
                      unsigned(rect.Height()));
    Resize(w, rect, client);
}

// Under a window manager a full-screen window covers one monitor; this asks for all of them.
void AskForEveryMonitor(const X11Window& w) {
    if (w.look.CoversScreen() && w.shown)
        SpanMonitors(w.xid, Monitors());
}

void ApplyOwnLook(X11Window& w, const platform::WindowLook& look) {
    w.look = look;
    bool framed = look.Framed();
    bool onTop = look.OnTop();
    SetDecorations(w.xid, framed);
    unsigned states = onTop ? unsigned(kAbove) : 0u;
    if (look.Maximized())
        states |= framed ? unsigned(kMaximizedVert | kMaximizedHorz) : unsigned(kFullscreen);
    SetWmStates(w.xid, w.shown, w.states, states);
    w.states = states;
    AskForEveryMonitor(w);
    Place(w);
    if (onTop)
        XRaiseWindow(TheDisplay(), w.xid);
    SetSizeHints(w.xid, w.rect, w.placement == poScreenCenter,
                 !look.Sizeable() && !look.Maximized());
    w.wantsInput = look.CoversScreen();
    TakeInput(w);
}

// ---------------------------------------------------------------------------------------------
// Events

// What the modifier bits mean, by the keys the server's modifier mapping puts behind them; read
// again when the mapping changes.
keys::ModifierBits ReadModifierBits() {
    Display* display = TheDisplay();
    keys::ModifierBits bits;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map == nullptr)
        return {ShiftMask, ControlMask, Mod1Mask, 0};
    for (int row = 0; row < 8; ++row)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (KeyCode code = map->modifiermap[row * map->max_keypermod + i]; code != 0)
                bits.Note(std::uint32_t(XkbKeycodeToKeysym(display, code, 0, 0)), 1u << row);
    XFreeModifiermap(map);
    return bits;
}

const keys::ModifierBits& ModifierBits() {
    if (!session.modifierBits)
        session.modifierBits = ReadModifierBits();
    return *session.modifierBits;
}

TShiftState ShiftOf(unsigned state) {
    unsigned shift = keys::HeldModifiers(state, ModifierBits());
    if ((state & Button1Mask) != 0)
        shift |= ssLeft;
    if ((state & Button2Mask) != 0)
        shift |= ssMiddle;
    if ((state & Button3Mask) != 0)
        shift |= ssRight;
    return TShiftState(shift);
}

void OnKeyPress(X11Window& w, XKeyEvent& event) {
    auto keysym = std::uint32_t(XLookupKeysym(&event, 0));
    host::KeyDown(w.handle, keys::VirtualKeyOf(keysym), ShiftOf(event.state));
}

// X numbers the buttons 1 to 9: left, middle, right, the wheel's four turns, back and forward.
void OnButtonPress(X11Window& w, const XButtonEvent& event) {
    constexpr host::PointerButton kButtons[] = {
        host::PointerButton::Left,       host::PointerButton::Middle,
        host::PointerButton::Right,      host::PointerButton::WheelUp,
        host::PointerButton::WheelDown,  host::PointerButton::WheelLeft,
        host::PointerButton::WheelRight, host::PointerButton::Back,
        host::PointerButton::Forward};
    if (event.button < 1 || event.button > std::size(kButtons))
        return;
    host::ButtonDown(w.handle, kButtons[event.button - 1], ShiftOf(event.state),
                     event.x - w.origin.x, event.y - w.origin.y);
}

// Where the window's client area now is, in screen coordinates.
TPoint OriginAfter(const X11Window& w, const XConfigureEvent& event) {
    // A foreign window is drawn into as a whole; where it stands does not matter.
    if (w.foreign)
        return {0, 0};
    // Only the parent of a framed window knows where it is: the window manager says it in a
    // synthetic event, in root coordinates.
    if (event.send_event || !w.reparented)
        return {event.x, event.y};
    return {w.rect.Left, w.rect.Top};
}

// A maximised window keeps its monitor's size, whatever the window manager does on its way there.
// One that covers the screen keeps its pixels on the saver's monitor wherever the window manager
// puts it: where it spans one monitor only, that is all the screen it has.
void OnConfigure(X11Window& w, const XConfigureEvent& event) {
    TPoint origin = OriginAfter(w, event);
    TRect rect{origin.x, origin.y, origin.x + event.width, origin.y + event.height};
    if (w.foreign || !w.look.Maximized())
        Resize(w, rect);
    else if (w.look.CoversScreen())
        Resize(w, rect, host::SaverMonitorRect());
}

// New monitors or a new screen size: a maximised window follows the saver's monitor, and one
// that covers the screen the screen too. When the saver's monitor is gone, the host closes it.
void OnScreenChange(const XEvent& event) {
    if (event.type == ConfigureNotify)
        session.screenRect = {0, 0, event.xconfigure.width, event.xconfigure.height};
    session.monitors.clear();
    host::MonitorsChanged();
    if (host::SaverMonitor() == nullptr)
        return;
    for (X11Window* w : session.windows) {
        if (w->foreign || w->gone || !w->look.Maximized())
            continue;
        AskForEveryMonitor(*w);
        Place(*w);
    }
}

void OnGone(X11Window& w) {
    if (w.gone)
        return;
    w.gone = true;
    w.image->DrawableGone();
    host::Destroyed(w.handle);
}

void OnClientMessage(X11Window& w, const XClientMessageEvent& event) {
    const Atoms& atoms = Connection::Get().atoms();
    if (event.message_type == atoms.wmProtocols && Atom(event.data.l[0]) == atoms.wmDeleteWindow)
        host::CloseRequested(w.handle);
}

void Dispatch(XEvent& event) {
    if (Connection::Get().monitors().Changed(event))
        OnScreenChange(event);
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        session.modifierBits.reset();
    }
    X11Window* w = WindowOf(event.xany.window);
    if (w == nullptr || w->gone)
        return;
    switch (event.type) {
    case Expose:
        host::Exposed(w->handle);
        break;
    case ConfigureNotify:
        OnConfigure(*w, event.xconfigure);
        break;
    case ReparentNotify:
        w->reparented = event.xreparent.parent != Connection::Get().root();
        break;
    case MapNotify:
        w->viewable = true;
        host::Viewable(w->handle, true);
        AskForEveryMonitor(*w);
        TakeInput(*w);
        break;
    case UnmapNotify:
        if (!w->foreign) {
            w->viewable = false;
            host::Viewable(w->handle, false);
        }
        break;
    case VisibilityNotify:
    case FocusOut:
        TakeInput(*w);
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == w->xid)
            OnGone(*w);
        break;
    case KeyPress:
        OnKeyPress(*w, event.xkey);
        break;
    case ButtonPress:
        OnButtonPress(*w, event.xbutton);
        break;
    case MotionNotify:
        host::MouseMove(w->handle, ShiftOf(event.xmotion.state), event.xmotion.x - w->origin.x,
                        event.xmotion.y - w->origin.y);
        break;
    case EnterNotify:
        // The pointer is over the window without having moved: the window appeared, moved or
        // changed under it. Windows reports that as a move to where the pointer already is.
        host::MouseMove(w->handle, ShiftOf(event.xcrossing.state), event.xcrossing.x - w->origin.x,
                        event.xcrossing.y - w->origin.y);
        break;
    case ClientMessage:
        OnClientMessage(*w, event.xclient);
        break;
    default:
        break;
    }
}

X11Window& Of(host::BackendWindow* window) { return static_cast<X11Window&>(*window); }

void ApplyCursor(host::BackendWindow* window, TCursor cursor);

// ---------------------------------------------------------------------------------------------
// The table

// The main form of a hack draws into the window it was given; every other form gets its own.
host::BackendWindow* CreateWindow(const platform::WindowSpec& spec, PlatformWindow* handle) {
    auto w = std::make_unique<X11Window>();
    w->handle = handle;
    w->placement = spec.placement;
    bool adopt = Connection::Get().options().mainWindow != MainWindow::Own &&
                 std::none_of(session.windows.begin(), session.windows.end(),
                              [](const X11Window* other) { return other->foreign; });
    if (adopt) {
        AdoptForeignWindow(*w);
    } else {
        CreateOwnWindow(*w, spec);
        ApplyOwnLook(*w, spec.look);
        ApplyCursor(w.get(), spec.cursor);
    }
    session.windows.push_back(w.get());
    return w.release();
}

void DestroyWindow(host::BackendWindow* window) {
    X11Window* w = &Of(window);
    std::erase(session.windows, w);
    if (!w->foreign && !w->gone)
        XDestroyWindow(TheDisplay(), w->xid);
    w->image.reset();
    XFlush(TheDisplay());
    delete w;
}

void ShowWindow(host::BackendWindow* window) {
    X11Window& w = Of(window);
    if (!w.foreign && !w.shown) {
        XMapRaised(TheDisplay(), w.xid);
        w.shown = true;
    }
    if (w.foreign)
        host::Viewable(w.handle, true);
    host::Activated(w.handle);
}

void HideWindow(host::BackendWindow* window) {
    X11Window& w = Of(window);
    if (w.foreign || !w.shown)
        return;
    XUnmapWindow(TheDisplay(), w.xid);
    w.shown = false;
    w.viewable = false;
    host::Viewable(w.handle, false);
}

// A foreign window keeps the look its owner gave it.
void ApplyLook(host::BackendWindow* window, const platform::WindowLook& look) {
    if (!Of(window).foreign)
        ApplyOwnLook(Of(window), look);
}

void ApplyCursor(host::BackendWindow* window, TCursor cursor) {
    X11Window& w = Of(window);
    if (!w.foreign)
        XDefineCursor(TheDisplay(), w.xid, cursor == crNone ? BlankCursor() : ArrowCursor());
}

host::PresentStats Present(host::BackendWindow* window, const raster::Surface& pixels,
                           raster::UnreadChanges& changes) {
    return Of(window).image->Put(pixels, changes);
}

// XFlush reads the socket after writing, looking for events; the writing alone is Xlib's
// internal send, which hands its buffer to the connection and writes it out.
void Flush() {
    Display* display = TheDisplay();
    LockDisplay(display);
    _XSend(display, nullptr, 0);
    UnlockDisplay(display);
}

// One event a call. Once the quit message is posted, only the events already received.
bool Dispatch(bool readMore) {
    Connection& c = Connection::Get();
    c.ThrowOnError();
    if (c.TakeForeignWindowGone()) {
        for (X11Window* w : std::vector<X11Window*>(session.windows))
            if (w->foreign)
                OnGone(*w);
        return true;
    }
    if (posix::TakeCloseRequest()) {
        host::CloseAll();
        return true;
    }
    Display* display = c.display();
    // Asked even after a wait that found the socket quiet: a write may have taken in what the
    // server sent meanwhile, which no wait on the socket sees again.
    if ((readMore ? XPending(display) : XEventsQueued(display, QueuedAlready)) == 0)
        return false;
    XEvent event;
    XNextEvent(display, &event);
    Dispatch(event);
    return true;
}

bool Wait(std::optional<std::uint64_t> deadline) {
    Display* display = TheDisplay();
    Flush();
    posix::WaitReadable(ConnectionNumber(display), deadline);
    return true;
}

// A display may have several screens, and the pointer may be on one that is not this program's.
// Its position there is read as one left of this screen, as Windows reads a pointer on a monitor
// beside the primary one: a screen is at most 32767 pixels wide (X coordinates are 16-bit), so
// x - 32768 is never a position on this screen and still follows the pointer's moves on its
// own. A saver started on this screen then ends on the pointer's move there, which its grab
// reports, and on its arrival here, whatever the position; a hack, whose input is the daemon's,
// reads a position it never uses.
bool ReadPointer(TPoint& point) {
    const Connection& c = Connection::Get();
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    constexpr int kLeftOfThisScreen = -32768;
    bool here = XQueryPointer(c.display(), c.root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
    point = {here ? rootX : rootX + kLeftOfThisScreen, rootY};
    return true;
}

// The one call that reports failure this way, the pointer read, does not fail on X.
std::string LastErrorText() { return "The pointer's position cannot be read."; }

void Close() {
    for (Cursor cursor : {session.blankCursor, session.arrowCursor})
        if (cursor != 0)
            XFreeCursor(TheDisplay(), cursor);
    session = Session{};
    Connection::Close();
}

// There is no taskbar to find: a panel on X belongs to another program, which the program
// leaves alone.
constexpr host::Backend kTable{
    .createWindow = CreateWindow,
    .destroyWindow = DestroyWindow,
    .showWindow = ShowWindow,
    .hideWindow = HideWindow,
    .applyLook = ApplyLook,
    .applyCursor = ApplyCursor,
    .present = Present,
    .flush = Flush,
    .drawText = fonts::DrawText,
    .dispatch = Dispatch,
    .wait = Wait,
    .now = posix::NowMs,
    .monitors = Monitors,
    .readPointer = ReadPointer,
    .lastErrorText = LastErrorText,
    .findWindow = nullptr,
    .showWindowByHandle = nullptr,
    .pixelsPerInch = nullptr,
    .reportError = nullptr,
    .close = Close,
};

} // namespace

const host::Backend& BackendTable() { return kTable; }

} // namespace forms::x11
