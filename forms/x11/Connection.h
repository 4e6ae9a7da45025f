// The one connection to the X server, and what the backend keeps for the whole session: the
// atoms it names and the errors the server reports.
#pragma once

#include "forms/x11/Monitors.h"
#include "forms/x11/X11Session.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>

namespace forms::x11 {

struct Atoms {
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom netWmName;
    Atom netWmPid;
    Atom netWmState;
    Atom netWmStateFullscreen;
    Atom netWmStateAbove;
    Atom netWmStateMaximizedVert;
    Atom netWmStateMaximizedHorz;
    Atom netWmFullscreenMonitors;
    Atom netSupportingWmCheck;
    Atom netWmWindowType;
    Atom netWmWindowTypeNormal;
    Atom netWmWindowTypeDialog;
    Atom motifWmHints;
    Atom utf8String;
};

class Connection {
  public:
    // The open connection; only between Open and the session's end.
    static Connection& Get();
    static void Close();

    // Takes over an open display.
    Connection(const Options& options, Display* display);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return display_; }
    int screen() const { return screen_; }
    Window root() const { return root_; }
    const Atoms& atoms() const { return atoms_; }
    const Options& options() const { return options_; }
    // The first event number of MIT-SHM, or nothing when the server cannot share memory with
    // this process (a remote display) or the user has said not to use it.
    std::optional<int> shmEventBase() const { return shmEventBase_; }
    const MonitorSource& monitors() const { return *monitors_; }

    // A window whose destruction is not this program's to decide: the server's errors about it
    // mean it has gone, not that the program is wrong.
    void WatchForeignWindow(Window window) { foreignWindow_ = window; }
    // Whether the foreign window has been reported gone by an error since the last call.
    bool TakeForeignWindowGone();
    // Throws forms::EOSError when the server has reported an error the program did not expect.
    void ThrowOnError();

  private:
    friend class ErrorTrap;
    friend int OnError(Display*, XErrorEvent*);
    void Record(const XErrorEvent& error);

    friend const host::Backend* Open(const Options& options);
    Options options_;
    Display* display_ = nullptr;
    int screen_ = 0;
    Window root_ = 0;
    Atoms atoms_{};
    std::optional<int> shmEventBase_;
    std::optional<MonitorSource> monitors_;
    Window foreignWindow_ = 0;
    bool foreignWindowGone_ = false;
    std::string error_; // the first unexpected error, as the server's text
    int* trapped_ = nullptr;
};

// Turns the server's errors for the requests made during its life into a result, instead of a
// fault: for requests that may fail for reasons outside the program (a window id that names no
// window, shared memory on a remote display). Failed() waits for the server's answer.
class ErrorTrap {
  public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool Failed();

  private:
    int code_ = 0;
    int* outer_;
};

} // namespace forms::x11
