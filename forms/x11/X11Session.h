// What a program gives the X11 backend before it creates its forms: the display, the command
// line the forms read, the stored descriptions, and whether the main form draws into a window of
// its own or into one that already exists (an XScreenSaver hack's).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace forms::x11 {

enum class HostKind {
    Own,   // the main form gets a window of its own
    Root,  // the main form draws into the screen's root window
    Given, // the main form draws into the window hostWindow
};

struct SessionOptions {
    // The process's command line as the form library reads it (ParamStr's rule).
    std::string commandLine;
    // Stored form descriptions by resource name.
    std::map<std::string, std::string_view, std::less<>> resources;
    HostKind host = HostKind::Own;
    unsigned long hostWindow = 0;
    // The program's name, in front of every line it writes to standard error.
    std::string programName;
};

// The connection to the X server for the lifetime of the program's forms. Opening it checks what
// can fail before anything shows: the display, the host window, the pixel format. Both throw
// forms::EOSError with a one-line reason.
class Session {
  public:
    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

} // namespace forms::x11
