// Opening the X11 backend: what a program tells it before it creates its forms, and the table the
// host then runs on.
#pragma once

#include "forms/host/Backend.h"

#include <string>

namespace forms::x11 {

// Where the main form draws.
enum class MainWindow {
    Own,   // a window of its own
    Root,  // the screen's root window
    Given, // the window givenWindow
};

struct Options {
    MainWindow mainWindow = MainWindow::Own;
    unsigned long givenWindow = 0;
    // The program's name, in front of the line that says the connection was lost.
    std::string programName;
    // Send pixels through shared memory where the server can read this process's memory.
    bool sharedMemory = true;
};

// Opens the display named by DISPLAY and checks what can fail before anything shows: the given
// window, the pixel format. Null when no X server answers (DISPLAY unset, or nobody there);
// throws forms::EOSError with a one-line reason when one answers but cannot host the program.
// The connection stays open until the host's session ends.
const host::Backend* Open(const Options& options);

} // namespace forms::x11
