/*
 * Opens the session's one X connection, keeps it in theConnection and sorts the errors the server
 * reports. Open stores the connection, installs the process-wide Xlib handlers, then checks the
 * visuals before handing out the backend table. Errors arrive later than the requests that caused
 * them: OnError passes them to Record, which gives them to the innermost ErrorTrap, the
 * foreign-window flag or the stored text that ThrowOnError raises.
 */
#include "forms/x11/Connection.h"

#include "forms/Types.h"

#include <X11/extensions/XShm.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace forms::x11 {

namespace {

std::unique_ptr<Connection> theConnection;

std::string DisplayName() {
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

// Xlib ends the process when this returns; the line is all there is left to do.
int OnIoError(Display*) {
    if (theConnection != nullptr)
        std::fprintf(stderr, "%s: lost the connection to the X display %s\n",
                     theConnection->options().programName.c_str(), DisplayName().c_str());
    // _exit flushes no stdio streams and runs no static destructors, so theConnection never tries
    // to close the dead display.
    std::fflush(stderr);
    _exit(1);
}

Atoms InternAtoms(Display* display) {
    // Copied into Atoms by position, so the order must match its fields. The size check below
    // catches a missing name, not two swapped ones.
    const char* names[] = {
        "WM_PROTOCOLS",
        "WM_DELETE_WINDOW",
        "_NET_WM_NAME",
        "_NET_WM_PID",
        "_NET_WM_STATE",
        "_NET_WM_STATE_FULLSCREEN",
        "_NET_WM_STATE_ABOVE",
        "_NET_WM_STATE_MAXIMIZED_VERT",
        "_NET_WM_STATE_MAXIMIZED_HORZ",
        "_NET_WM_FULLSCREEN_MONITORS",
        "_NET_SUPPORTING_WM_CHECK",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_DIALOG",
        "_MOTIF_WM_HINTS",
        "UTF8_STRING",
    };
    constexpr int kCount = int(sizeof names / sizeof names[0]);
    static_assert(sizeof(Atoms) == kCount * sizeof(Atom));
    Atom atoms[kCount];
    XInternAtoms(display, const_cast<char**>(names), kCount, False, atoms);
    Atoms result;
    std::copy(atoms, atoms + kCount, reinterpret_cast<Atom*>(&result));
    return result;
}

} // namespace

int OnError(Display*, XErrorEvent* error) {
    // Null while Close destroys the connection, since reset clears the pointer first: errors that
    // arrive during XCloseDisplay are dropped.
    if (theConnection != nullptr)
        theConnection->Record(*error);
    return 0;
}

Connection& Connection::Get() {
    if (theConnection == nullptr)
        throw EOSError("no X display is open");
    return *theConnection;
}

void Connection::Close() { theConnection.reset(); }

Connection::Connection(const Options& options, Display* display)
    : options_(options), display_(display) {
    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    atoms_ = InternAtoms(display_);
    monitors_.emplace(display_, screen_);
    // The extension being present does not prove that a segment can be attached; Image tries that
    // under an ErrorTrap.
    if (options.sharedMemory && XShmQueryExtension(display_))
        shmEventBase_ = XShmGetEventBase(display_);
}

Connection::~Connection() {
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

// The order matters: a live trap takes every error, even one about the foreign window.
void Connection::Record(const XErrorEvent& error) {
    if (trapped_ != nullptr) {
        if (*trapped_ == 0)
            *trapped_ = error.error_code;
        return;
    }
    // Other errors on the same window, such as BadMatch, still count as unexpected.
    if (foreignWindow_ != 0 && error.resourceid == foreignWindow_ &&
        (error.error_code == BadWindow || error.error_code == BadDrawable)) {
        foreignWindowGone_ = true;
        return;
    }
    // The first error is kept, and stays set after ThrowOnError, which then throws on each call.
    if (!error_.empty())
        return;
    char text[256] = "";
    XGetErrorText(display_, error.error_code, text, sizeof text);
    char line[400];
    // Fits: 255 characters of text, 16 hex digits and the fixed parts come to about 311.
    std::snprintf(line, sizeof line, "X error: %s (request %d.%d, resource 0x%lx)", text,
                  error.request_code, error.minor_code, error.resourceid);
    error_ = line;
}

bool Connection::TakeForeignWindowGone() {
    bool gone = foreignWindowGone_;
    foreignWindowGone_ = false;
    return gone;
}

void Connection::ThrowOnError() {
    if (!error_.empty())
        throw EOSError(error_);
}

// Traps nest as a stack through outer_, so they must end in reverse order of creation.
ErrorTrap::ErrorTrap() : outer_(Connection::Get().trapped_) { Connection::Get().trapped_ = &code_; }

ErrorTrap::~ErrorTrap() {
    // Brings in the errors of requests still under way while trapped_ points at this trap;
    // restored first, they would reach the outer one or Record's other cases.
    XSync(Connection::Get().display(), False);
    Connection::Get().trapped_ = outer_;
}

bool ErrorTrap::Failed() {
    XSync(Connection::Get().display(), False);
    return code_ != 0;
}

// ---------------------------------------------------------------------------------------------

namespace {

std::string Hex(unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

bool TrueColour(const Visual* visual) {
    return visual != nullptr && (visual->c_class == TrueColor || visual->c_class == DirectColor);
}

// The window the main form will draw into must exist and take pixels this backend can write.
void CheckGivenWindow(const Connection& connection) {
    const Options& options = connection.options();
    if (options.mainWindow != MainWindow::Given)
        return;
    XWindowAttributes attributes{};
    // Needs theConnection set and OnError installed. When a throw below unwinds, the trap ends
    // before Open's catch resets the connection.
    ErrorTrap trap;
    Status found =
        XGetWindowAttributes(connection.display(), Window(options.givenWindow), &attributes);
    if (trap.Failed() || found == 0)
        throw EOSError("no window " + Hex(options.givenWindow) + " on the X display " +
                       DisplayName());
    if (!TrueColour(attributes.visual))
        throw EOSError("window " + Hex(options.givenWindow) + " has no true-colour visual");
}

} // namespace

// The rest of the backend, the table the host runs on, is X11Backend.cpp's.
const host::Backend& BackendTable();

// Returns null when no display can be opened, but throws when one opens and is unusable.
const host::Backend* Open(const Options& options) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    theConnection = std::make_unique<Connection>(options, display);
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnIoError);
    try {
        if (!TrueColour(DefaultVisual(theConnection->display(), theConnection->screen())))
            throw EOSError("the X display " + DisplayName() + " has no true-colour visual");
        CheckGivenWindow(*theConnection);
    } catch (...) {
        // Closes the display, so that after a failed Open, Get throws again.
        theConnection.reset();
        throw;
    }
    return &BackendTable();
}

} // namespace forms::x11
