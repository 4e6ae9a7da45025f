// The form library's platform functions on X11. Forms draw with the raster into a software
// window; after each event, repaint or timer tick, only what changed goes to the server, in one
// flush. Timers come from one queue, and the one wait is a poll on the X connection until the
// next timer is due.
#include "forms/FormDescription.h"
#include "forms/Forms.h"
#include "forms/Platform.h"
#include "forms/TimerQueue.h"
#include "forms/raster/SoftwareWindow.h"
#include "forms/x11/Connection.h"
#include "forms/x11/Image.h"
#include "forms/x11/Keys.h"
#include "forms/x11/Text.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <memory>
#include <unistd.h>
#include <vector>

namespace forms {

// One form's window: its own top-level window, or the foreign window it draws into.
struct PlatformWindow {
    TForm* form = nullptr;
    Window xid = 0;
    bool foreign = false;    // another program's window, or the root: drawn into, nothing more
    bool gone = false;       // destroyed under the program
    bool shown = false;      // mapped by the program
    bool viewable = false;   // the server shows it
    bool reparented = false; // a window manager has framed it
    bool maximized = false;
    bool wantsInput = false; // a full-screen surface that takes the keyboard and pointer
    bool hasInput = false;
    bool needsPaint = true;
    unsigned states = 0; // the _NET_WM_STATE bits asked for
    TRect rect;          // the client area, screen coordinates
    TRect normalRect;    // the same while not maximised
    raster::SoftwareWindow pixels;
    std::unique_ptr<x11::Image> image;
    std::unique_ptr<x11::TextPainter> text;
};

} // namespace forms

namespace forms::platform {

using x11::Connection;

namespace {

constexpr long kOwnWindowEvents = KeyPressMask | ButtonPressMask | PointerMotionMask |
                                  EnterWindowMask | ExposureMask | StructureNotifyMask |
                                  VisibilityChangeMask | FocusChangeMask;
// A foreign window is watched for its size and its end, and for nothing else: the XScreenSaver
// daemon owns its input, and selecting button presses on its window fails.
constexpr long kForeignWindowEvents = StructureNotifyMask;

// The window manager's state bits this backend asks for.
enum WmState : unsigned {
    kFullscreen = 1,
    kAbove = 2,
    kMaximizedVert = 4,
    kMaximizedHorz = 8,
};

std::vector<PlatformWindow*> windows;
TimerQueue timers;
bool quitPosted = false;
TRect screenRect;
Cursor blankCursor = 0;
Cursor arrowCursor = 0;

Display* TheDisplay() { return Connection::Get().display(); }

PlatformWindow* WindowOf(Window xid) {
    for (PlatformWindow* w : windows)
        if (w->xid == xid)
            return w;
    return nullptr;
}

TRect ScreenRect() {
    if (screenRect.Right == 0) {
        const Connection& c = Connection::Get();
        screenRect = {0, 0, DisplayWidth(c.display(), c.screen()),
                      DisplayHeight(c.display(), c.screen())};
    }
    return screenRect;
}

// A handler's exception ends the handler and is reported, as on the other window systems.
template <class Fn> void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& error) {
        Connection::Get().Say(error.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Properties the window manager reads

void SetUtf8Property(Window xid, Atom property, const std::string& text) {
    const Connection& c = Connection::Get();
    XChangeProperty(c.display(), xid, property, c.atoms().utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

void SetAtomProperty(Window xid, Atom property, const Atom* atoms, int count) {
    XChangeProperty(TheDisplay(), xid, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms), count);
}

void SetTitle(Window xid, const std::string& caption) {
    const Connection& c = Connection::Get();
    XTextProperty name{};
    char* list[] = {const_cast<char*>(caption.c_str())};
    if (Xutf8TextListToTextProperty(c.display(), list, 1, XStdICCTextStyle, &name) >= Success) {
        XSetWMName(c.display(), xid, &name);
        XSetWMIconName(c.display(), xid, &name);
        XFree(name.value);
    }
    SetUtf8Property(xid, c.atoms().netWmName, caption);
}

void SetIdentity(Window xid, const TForm& form) {
    const Connection& c = Connection::Get();
    Atom protocols[] = {c.atoms().wmDeleteWindow};
    XSetWMProtocols(c.display(), xid, protocols, 1);
    long pid = getpid();
    XChangeProperty(c.display(), xid, c.atoms().netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    std::string name = c.options().programName;
    std::string className = name;
    if (!className.empty())
        className[0] = char(std::toupper(static_cast<unsigned char>(className[0])));
    XClassHint classHint{name.data(), className.data()};
    XSetClassHint(c.display(), xid, &classHint);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(c.display(), xid, &hints);
    Atom type = form.BorderStyle() == bsDialog ? c.atoms().netWmWindowTypeDialog
                                               : c.atoms().netWmWindowTypeNormal;
    SetAtomProperty(xid, c.atoms().netWmWindowType, &type, 1);
    SetTitle(xid, form.Caption);
}

bool Sizeable(TBorderStyle style) { return style == bsSizeable || style == bsSizeToolWin; }

// A centred form asks to keep its centre where the program put it once the frame is added.
void SetSizeHints(const PlatformWindow& w) {
    const TForm& form = *w.form;
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    hints.x = w.rect.Left;
    hints.y = w.rect.Top;
    hints.width = w.rect.Width();
    hints.height = w.rect.Height();
    hints.win_gravity = form.Position == poScreenCenter ? CenterGravity : NorthWestGravity;
    if (!Sizeable(form.BorderStyle()) && !w.maximized) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = w.rect.Width();
        hints.min_height = hints.max_height = w.rect.Height();
    }
    XSetWMNormalHints(TheDisplay(), w.xid, &hints);
}

// The frame as the border style says: none, or the window manager's own.
void SetDecorations(const PlatformWindow& w) {
    constexpr long kDecorationsFlag = 2;
    constexpr long kAllDecorations = 1;
    long hints[5] = {kDecorationsFlag, 0, w.form->BorderStyle() == bsNone ? 0 : kAllDecorations, 0,
                     0};
    const Connection& c = Connection::Get();
    XChangeProperty(c.display(), w.xid, c.atoms().motifWmHints, c.atoms().motifWmHints, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

Atom AtomOf(WmState state) {
    const x11::Atoms& atoms = Connection::Get().atoms();
    switch (state) {
    case kFullscreen:
        return atoms.netWmStateFullscreen;
    case kAbove:
        return atoms.netWmStateAbove;
    case kMaximizedVert:
        return atoms.netWmStateMaximizedVert;
    case kMaximizedHorz:
        return atoms.netWmStateMaximizedHorz;
    }
    return None;
}

// Before the window is mapped the property says it; afterwards the window manager owns the
// property and is asked instead. Without a window manager nobody answers, and nothing needs to.
void SetWmStates(PlatformWindow& w, unsigned wanted) {
    const Connection& c = Connection::Get();
    constexpr WmState kAll[] = {kFullscreen, kAbove, kMaximizedVert, kMaximizedHorz};
    if (!w.shown) {
        Atom atoms[4];
        int count = 0;
        for (WmState state : kAll)
            if ((wanted & state) != 0)
                atoms[count++] = AtomOf(state);
        SetAtomProperty(w.xid, c.atoms().netWmState, atoms, count);
    } else {
        for (WmState state : kAll) {
            if (((wanted ^ w.states) & state) == 0)
                continue;
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = w.xid;
            event.xclient.message_type = c.atoms().netWmState;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (wanted & state) != 0 ? 1 : 0; // add, remove
            event.xclient.data.l[1] = long(AtomOf(state));
            event.xclient.data.l[3] = 1; // asked by an application
            XSendEvent(c.display(), c.root(), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &event);
        }
    }
    w.states = wanted;
}

// ---------------------------------------------------------------------------------------------
// Size, input and pointer

void Resize(PlatformWindow& w, TRect rect) {
    bool sized = rect.Width() != w.pixels.Width() || rect.Height() != w.pixels.Height();
    w.rect = rect;
    if (!sized)
        return;
    w.pixels.Resize(rect.Width(), rect.Height(), ColorToRGB(w.form->Color()));
    w.image->Resize(rect.Width(), rect.Height(), w.pixels.RecordRoom());
    w.needsPaint = true;
}

// A full-screen surface takes the keyboard focus and the keyboard and pointer, so that input
// reaches it whether or not a window manager gives it the focus. The server refuses both until
// the window is viewable; until then this waits for the window's next map or visibility change.
void TakeInput(PlatformWindow& w) {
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
    if (blankCursor == 0) {
        Display* display = TheDisplay();
        const char nothing[1] = {0};
        Pixmap empty = XCreateBitmapFromData(display, Connection::Get().root(), nothing, 1, 1);
        XColor black{};
        blankCursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
        XFreePixmap(display, empty);
    }
    return blankCursor;
}

Cursor ArrowCursor() {
    if (arrowCursor == 0)
        arrowCursor = XCreateFontCursor(TheDisplay(), XC_left_ptr);
    return arrowCursor;
}

// ---------------------------------------------------------------------------------------------
// Creating windows

void AdoptForeignWindow(PlatformWindow& w) {
    const Connection& c = Connection::Get();
    const x11::SessionOptions& options = c.options();
    w.xid = options.host == x11::HostKind::Root ? c.root() : Window(options.hostWindow);
    w.foreign = true;
    w.viewable = true;
    XWindowAttributes attributes{};
    {
        x11::ErrorTrap trap;
        if (XGetWindowAttributes(c.display(), w.xid, &attributes) == 0 || trap.Failed())
            throw EOSError("the window to draw into has gone");
    }
    XSelectInput(c.display(), w.xid, kForeignWindowEvents);
    Connection::Get().WatchForeignWindow(w.xid);
    w.image = std::make_unique<x11::Image>(c.display(), w.xid, attributes.visual, attributes.depth,
                                           c.shmEventBase());
    w.text = std::make_unique<x11::TextPainter>(c.display(), w.xid, attributes.visual,
                                                attributes.colormap, attributes.depth);
    w.pixels.RecordPixels();
    Resize(w, {0, 0, attributes.width, attributes.height});
}

void CreateOwnWindow(PlatformWindow& w) {
    const Connection& c = Connection::Get();
    Display* display = c.display();
    const TForm& form = *w.form;
    TRect screen = ScreenRect();
    int width = std::max(form.ClientWidth, 1);
    int height = std::max(form.ClientHeight, 1);
    int left = form.Left;
    int top = form.Top;
    if (form.Position == poScreenCenter) {
        left = (screen.Width() - width) / 2;
        top = (screen.Height() - height) / 2;
    }
    XSetWindowAttributes attributes{};
    // No background: nothing flashes between the server's clearing and the form's paint.
    attributes.background_pixmap = None;
    attributes.event_mask = kOwnWindowEvents;
    w.xid = XCreateWindow(display, c.root(), left, top, unsigned(width), unsigned(height), 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask,
                          &attributes);
    // The screen's own size changes come as the root window's.
    XSelectInput(display, c.root(), StructureNotifyMask);
    w.normalRect = w.rect = {left, top, left + width, top + height};
    SetIdentity(w.xid, form);
    Visual* visual = DefaultVisual(display, c.screen());
    int depth = DefaultDepth(display, c.screen());
    w.image = std::make_unique<x11::Image>(display, w.xid, visual, depth, c.shmEventBase());
    w.text = std::make_unique<x11::TextPainter>(display, w.xid, visual,
                                                DefaultColormap(display, c.screen()), depth);
    w.pixels.RecordPixels();
    w.pixels.Resize(width, height, ColorToRGB(form.Color()));
    w.image->Resize(width, height, w.pixels.RecordRoom());
}

void ApplyOwnStyle(PlatformWindow& w) {
    const TForm& form = *w.form;
    bool framed = form.BorderStyle() != bsNone;
    bool maximize = form.WindowState() == wsMaximized;
    bool onTop = form.FormStyle() == fsStayOnTop;
    w.maximized = maximize;
    SetDecorations(w);
    unsigned states = onTop ? unsigned(kAbove) : 0u;
    if (maximize)
        states |= framed ? unsigned(kMaximizedVert | kMaximizedHorz) : unsigned(kFullscreen);
    SetWmStates(w, states);
    // Without a window manager the window goes where it asks, and a window manager that knows
    // none of the states above takes this as the next best.
    TRect target = maximize ? ScreenRect() : w.normalRect;
    XMoveResizeWindow(TheDisplay(), w.xid, target.Left, target.Top, unsigned(target.Width()),
                      unsigned(target.Height()));
    if (onTop)
        XRaiseWindow(TheDisplay(), w.xid);
    Resize(w, target);
    SetSizeHints(w);
    w.wantsInput = maximize && !framed && onTop;
    TakeInput(w);
}

// ---------------------------------------------------------------------------------------------
// Events

TShiftState ShiftOf(unsigned state) {
    unsigned shift = ssNone;
    if ((state & ShiftMask) != 0)
        shift |= ssShift;
    if ((state & ControlMask) != 0)
        shift |= ssCtrl;
    if ((state & Mod1Mask) != 0)
        shift |= ssAlt;
    if ((state & Button1Mask) != 0)
        shift |= ssLeft;
    if ((state & Button2Mask) != 0)
        shift |= ssMiddle;
    if ((state & Button3Mask) != 0)
        shift |= ssRight;
    return TShiftState(shift);
}

// The state X reports is the one before the event; Windows counts a modifier's own press.
TShiftState KeyShift(WORD vk, unsigned state) {
    TShiftState shift = ShiftOf(state);
    switch (vk) {
    case 0x10:
        return shift | ssShift;
    case 0x11:
        return shift | ssCtrl;
    case 0x12:
        return shift | ssAlt;
    default:
        return shift;
    }
}

void OnKeyPress(PlatformWindow& w, XKeyEvent& event) {
    WORD vk = x11::VirtualKeyOf(XLookupKeysym(&event, 0));
    w.form->DoKeyDown(vk, KeyShift(vk, event.state));
}

// Buttons 1 to 3 are the left, middle and right ones; 4 to 7 are the wheels and 8 and 9 back
// and forward, which raise no mouse-down on Windows either.
void OnButtonPress(PlatformWindow& w, const XButtonEvent& event) {
    TMouseButton button;
    TShiftState own;
    switch (event.button) {
    case Button1:
        button = mbLeft;
        own = ssLeft;
        break;
    case Button2:
        button = mbMiddle;
        own = ssMiddle;
        break;
    case Button3:
        button = mbRight;
        own = ssRight;
        break;
    default:
        return;
    }
    w.form->DoMouseDown(button, ShiftOf(event.state) | own, event.x, event.y);
}

// Where the window's client area now is, in screen coordinates.
TPoint OriginAfter(const PlatformWindow& w, const XConfigureEvent& event) {
    // A foreign window is drawn into as a whole; where it stands does not matter.
    if (w.foreign)
        return {0, 0};
    // Only the parent of a framed window knows where it is: the window manager says it in a
    // synthetic event, in root coordinates.
    if (event.send_event || !w.reparented)
        return {event.x, event.y};
    return {w.rect.Left, w.rect.Top};
}

void OnConfigure(PlatformWindow& w, const XConfigureEvent& event) {
    if (w.maximized)
        return; // as large as the screen, whatever the window manager does on its way there
    TPoint origin = OriginAfter(w, event);
    Resize(w, {origin.x, origin.y, origin.x + event.width, origin.y + event.height});
}

// A new screen size: a maximised window follows it.
void OnScreenConfigure(const XConfigureEvent& event) {
    screenRect = {0, 0, event.width, event.height};
    for (PlatformWindow* w : windows) {
        if (w->foreign || !w->maximized)
            continue;
        XMoveResizeWindow(TheDisplay(), w->xid, 0, 0, unsigned(event.width),
                          unsigned(event.height));
        Resize(*w, screenRect);
    }
}

void OnGone(PlatformWindow& w) {
    if (w.gone)
        return;
    w.gone = true;
    w.image->DrawableGone();
    w.form->Close();
}

void OnClientMessage(PlatformWindow& w, const XClientMessageEvent& event) {
    const x11::Atoms& atoms = Connection::Get().atoms();
    if (event.message_type == atoms.wmProtocols && Atom(event.data.l[0]) == atoms.wmDeleteWindow)
        w.form->Close();
}

void Dispatch(XEvent& event) {
    if (event.type == ConfigureNotify && event.xconfigure.window == Connection::Get().root())
        OnScreenConfigure(event.xconfigure);
    PlatformWindow* w = WindowOf(event.xany.window);
    if (w == nullptr || w->gone)
        return;
    switch (event.type) {
    case Expose:
        // The server has lost some of the window: whatever comes next goes whole.
        w->needsPaint = true;
        w->pixels.MarkAllChanged();
        break;
    case ConfigureNotify:
        OnConfigure(*w, event.xconfigure);
        break;
    case ReparentNotify:
        w->reparented = event.xreparent.parent != Connection::Get().root();
        break;
    case MapNotify:
        w->viewable = true;
        TakeInput(*w);
        break;
    case UnmapNotify:
        if (!w->foreign)
            w->viewable = false;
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
        w->form->DoMouseMove(ShiftOf(event.xmotion.state), event.xmotion.x, event.xmotion.y);
        break;
    case EnterNotify:
        // The pointer is over the window without having moved: the window appeared, moved or
        // changed under it. Windows reports that as a move to where the pointer already is.
        w->form->DoMouseMove(ShiftOf(event.xcrossing.state), event.xcrossing.x, event.xcrossing.y);
        break;
    case ClientMessage:
        OnClientMessage(*w, event.xclient);
        break;
    default:
        break;
    }
}

// Like WM_PAINT, a repaint comes once no event is waiting, before timers.
bool PaintPending() {
    for (PlatformWindow* w : windows) {
        if (!w->needsPaint || w->gone || !w->viewable)
            continue;
        w->needsPaint = false;
        Guarded([w] { w->form->Paint(); });
        return true;
    }
    return false;
}

// What changed since the last present, to the server in one flush. A window the server does not
// show drops its changes: it is painted whole when it shows. A window waiting for its repaint
// keeps them until then, rather than show what the repaint is about to cover.
void PresentAll() {
    bool sent = false;
    for (PlatformWindow* w : windows) {
        if (!w->pixels.HasChanges() || (w->needsPaint && w->viewable && !w->gone))
            continue;
        auto changes = w->pixels.TakeChanges();
        if (w->gone || !w->viewable)
            continue;
        w->image->Put(w->pixels.Client(), changes);
        sent = true;
    }
    if (sent)
        XFlush(TheDisplay());
}

void CloseEveryForm() {
    for (PlatformWindow* w : std::vector<PlatformWindow*>(windows))
        w->form->Close();
}

// Until the next timer is due, rounded up to whole milliseconds; -1 with no timer armed.
int TimeoutMs() {
    std::optional<TimerQueue::Time> due = timers.NextDue();
    if (!due)
        return -1;
    std::int64_t left = std::int64_t(*due) * 1'000'000 - x11::NowNs();
    if (left <= 0)
        return 0;
    return int(std::min<std::int64_t>((left + 999'999) / 1'000'000, 1 << 30));
}

} // namespace

// --- windows ---

PlatformWindow* createWindow(TForm& form) {
    auto w = std::make_unique<PlatformWindow>();
    w->form = &form;
    const Connection& c = Connection::Get();
    bool hosted = c.options().host != x11::HostKind::Own &&
                  std::none_of(windows.begin(), windows.end(),
                               [](const PlatformWindow* other) { return other->foreign; });
    if (hosted) {
        AdoptForeignWindow(*w);
    } else {
        CreateOwnWindow(*w);
        ApplyOwnStyle(*w);
        applyCursor(w.get());
    }
    windows.push_back(w.get());
    return w.release();
}

void destroyWindow(PlatformWindow* window) {
    if (window == nullptr)
        return;
    std::erase(windows, window);
    window->form = nullptr;
    if (!window->foreign && !window->gone)
        XDestroyWindow(TheDisplay(), window->xid);
    window->text.reset();
    window->image.reset();
    XFlush(TheDisplay());
    delete window;
}

void showWindow(PlatformWindow* window) {
    if (!window->foreign && !window->shown) {
        XMapRaised(TheDisplay(), window->xid);
        window->shown = true;
    }
    window->form->DoActivate();
}

void hideWindow(PlatformWindow* window) {
    if (window->foreign || !window->shown)
        return;
    XUnmapWindow(TheDisplay(), window->xid);
    window->shown = false;
    window->viewable = false;
}

// A foreign window keeps the look its owner gave it.
void applyStyle(PlatformWindow* window) {
    if (!window->foreign)
        ApplyOwnStyle(*window);
}

void applyCursor(PlatformWindow* window) {
    if (window->foreign)
        return;
    Cursor cursor = window->form->Cursor() == crNone ? BlankCursor() : ArrowCursor();
    XDefineCursor(TheDisplay(), window->xid, cursor);
}

void invalidate(PlatformWindow* window) { window->needsPaint = true; }

TRect windowRect(PlatformWindow* window) { return window->rect; }

TRect clientRect(PlatformWindow* window) {
    return {0, 0, window->pixels.Width(), window->pixels.Height()};
}

// --- drawing ---

void drawLine(PlatformWindow* window, TPoint from, TPoint to, TColor pen) {
    window->pixels.DrawLine(from, to, pen);
}

void drawPolyline(PlatformWindow* window, std::span<const TPoint> points, TColor pen) {
    window->pixels.DrawPolyline(points, pen);
}

void drawRectangle(PlatformWindow* window, TRect corners, TColor pen, TColor brush) {
    window->pixels.DrawRectangle(corners, pen, brush);
}

void drawEllipse(PlatformWindow* window, TRect corners, TColor pen, TColor brush) {
    window->pixels.DrawEllipse(corners, pen, brush);
}

void drawText(PlatformWindow* window, std::string_view text, const TFont& font,
              TAlignment alignment, TRect bounds) {
    window->text->Draw(window->pixels, text, font, alignment, bounds);
}

// X has no system colours; these are the classic Windows scheme's.
TColor systemColor(TSystemColor color) {
    switch (color) {
    case TSystemColor::WindowText:
        return 0x000000;
    case TSystemColor::ButtonFace:
        return 0xC0C0C0;
    }
    return clBlack;
}

// --- timers ---

std::uintptr_t armTimer(TTimer& timer) { return timers.Arm(timer, x11::NowMs()); }

void disarmTimer(std::uintptr_t id) { timers.Disarm(id); }

// --- the application ---

bool handleMessage() {
    Connection& c = Connection::Get();
    Display* display = c.display();
    for (;;) {
        c.ThrowOnError();
        if (c.TakeForeignWindowGone()) {
            for (PlatformWindow* w : std::vector<PlatformWindow*>(windows))
                if (w->foreign)
                    OnGone(*w);
            PresentAll();
            return true;
        }
        if (c.TakeCloseRequest()) {
            CloseEveryForm();
            PresentAll();
            return true;
        }
        // Once the quit message is posted, only the events already received are handled.
        if (quitPosted ? XEventsQueued(display, QueuedAlready) > 0 : XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            Dispatch(event);
            PresentAll();
            return true;
        }
        if (quitPosted)
            return false;
        if (PaintPending() || timers.FireDue(x11::NowMs())) {
            PresentAll();
            return true;
        }
        XFlush(display);
        c.Wait(TimeoutMs());
    }
}

void postQuit() { quitPosted = true; }

// A line on standard error. It starts with the program's name, as Unix programs' lines do; the
// title is a dialog's caption, which a terminal does not have.
void showErrorReport(std::string_view, std::string_view text) {
    Connection::Get().Say(std::string(text));
}

std::string loadFormResource(std::string_view name) {
    const auto& resources = Connection::Get().options().resources;
    auto it = resources.find(name);
    if (it == resources.end())
        throw EFormDescriptionError(0, "no stored description named " + std::string(name));
    return std::string(it->second);
}

std::string commandLine() { return Connection::Get().options().commandLine; }

// --- the user32 calls of WinApi.h ---

bool getCursorPos(TPoint& point) {
    const Connection& c = Connection::Get();
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(c.display(), c.root(), &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    point = {rootX, rootY};
    return true;
}

std::string lastErrorText() { return "The pointer is on another screen."; }

// There is no taskbar to find: a panel on X belongs to another program, which the saver leaves
// alone.
std::uintptr_t findWindow(const char*, const char*) { return 0; }

void showWindowByHandle(std::uintptr_t, int) {}

} // namespace forms::platform
