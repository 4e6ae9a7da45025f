#include "forms/x11/Connection.h"

#include "forms/Types.h"
#include "forms/x11/PresentLog.h"

#include <X11/Xft/Xft.h>
#include <X11/extensions/XShm.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

namespace forms::x11 {

namespace {

std::unique_ptr<Connection> theConnection;

// SIGTERM and SIGINT write a byte here, so that a wait on the X connection wakes for them too.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t closeRequested = 0;

void OnCloseSignal(int) {
    int saved = errno;
    closeRequested = 1;
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

void InstallSignalHandlers() {
    if (signalPipe[0] < 0) {
        if (pipe(signalPipe) != 0)
            throw EOSError("cannot make a pipe for signals");
        for (int fd : signalPipe) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A broken connection is reported by Xlib as such; a write to it must not kill the process
    // first.
    std::signal(SIGPIPE, SIG_IGN);
}

void DrainSignalPipe() {
    char buffer[64];
    while (read(signalPipe[0], buffer, sizeof buffer) > 0) {
    }
}

std::string DisplayName() {
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

bool ShmWanted() {
    const char* off = std::getenv("TAVIK_X11_NO_SHM");
    return off == nullptr || *off == '\0' || std::string_view(off) == "0";
}

// Xlib ends the process when this returns; the line is all there is left to do.
int OnIoError(Display*) {
    if (theConnection != nullptr)
        theConnection->Say("lost the connection to the X display " + DisplayName());
    std::fflush(stderr);
    _exit(1);
}

Atoms InternAtoms(Display* display) {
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
    if (theConnection != nullptr)
        theConnection->Record(*error);
    return 0;
}

Connection& Connection::Get() {
    if (theConnection == nullptr)
        throw EOSError("no X display is open");
    return *theConnection;
}

Connection::Connection(const SessionOptions& options) : options_(options) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        std::string name = DisplayName();
        throw EOSError(name.empty() ? "no X display: DISPLAY is not set"
                                    : "cannot open the X display " + name);
    }
    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    atoms_ = InternAtoms(display_);
    if (ShmWanted() && XShmQueryExtension(display_))
        shmEventBase_ = XShmGetEventBase(display_);
}

Connection::~Connection() {
    if (display_ != nullptr)
        XCloseDisplay(display_);
}

void Connection::Record(const XErrorEvent& error) {
    if (trapped_ != nullptr) {
        if (*trapped_ == 0)
            *trapped_ = error.error_code;
        return;
    }
    if (foreignWindow_ != 0 && error.resourceid == foreignWindow_ &&
        (error.error_code == BadWindow || error.error_code == BadDrawable)) {
        foreignWindowGone_ = true;
        return;
    }
    if (!error_.empty())
        return;
    char text[256] = "";
    XGetErrorText(display_, error.error_code, text, sizeof text);
    char line[400];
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

void Connection::Wait(int timeoutMs) const {
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    poll(fds, 2, timeoutMs);
}

bool Connection::TakeCloseRequest() {
    if (closeRequested == 0)
        return false;
    closeRequested = 0;
    DrainSignalPipe();
    return true;
}

void Connection::Say(const std::string& text) const {
    std::fprintf(stderr, "%s: %s\n", options_.programName.c_str(), text.c_str());
}

ErrorTrap::ErrorTrap() : outer_(Connection::Get().trapped_) { Connection::Get().trapped_ = &code_; }

ErrorTrap::~ErrorTrap() {
    XSync(Connection::Get().display(), False);
    Connection::Get().trapped_ = outer_;
}

bool ErrorTrap::Failed() {
    XSync(Connection::Get().display(), False);
    return code_ != 0;
}

std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::uint64_t NowMs() { return std::uint64_t(NowNs() / 1'000'000); }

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
void CheckHost(const Connection& connection) {
    const SessionOptions& options = connection.options();
    if (options.host != HostKind::Given)
        return;
    XWindowAttributes attributes{};
    ErrorTrap trap;
    Status found =
        XGetWindowAttributes(connection.display(), Window(options.hostWindow), &attributes);
    if (trap.Failed() || found == 0)
        throw EOSError("no window " + Hex(options.hostWindow) + " on the X display " +
                       DisplayName());
    if (!TrueColour(attributes.visual))
        throw EOSError("window " + Hex(options.hostWindow) + " has no true-colour visual");
}

} // namespace

Session::Session(SessionOptions options) {
    InstallSignalHandlers();
    theConnection = std::make_unique<Connection>(options);
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnIoError);
    try {
        if (!TrueColour(DefaultVisual(theConnection->display(), theConnection->screen())))
            throw EOSError("the X display " + DisplayName() + " has no true-colour visual");
        CheckHost(*theConnection);
        // A window of the program's own shows a label from its first paint. Reading the font
        // configuration takes tens of milliseconds, which would come out of the start-up
        // window's tenth of a second; it is done before the window and its timer exist.
        if (options.host == HostKind::Own)
            XftInit(nullptr);
        OpenPresentLog();
    } catch (...) {
        theConnection.reset();
        throw;
    }
}

Session::~Session() {
    theConnection.reset();
    WritePresentLog();
}

} // namespace forms::x11
