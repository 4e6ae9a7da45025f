// x11-probe: the X11 tests' questions to the X server about the program's windows, the pointer
// and the grabs, and the windows the tests give the program to draw into. Answers are key=value
// lines on standard output.
//   window PID                     the top-level window of process PID
//   cursor                         whether the pointer shows
//   grabs                          whether another client holds the keyboard or the pointer
//   toplevels                      how many windows the root window has
//   attributes ID                  window ID's state, and every client's event selection on it
//   host WIDTH HEIGHT              makes a window of that size at the top-left corner, maps it
//                                  above the others, prints its id, and keeps it until the probe
//                                  is ended or the display goes
//   destroy ID                     destroys window ID
//   signal SIGNAL PID ID           sends the signal to process PID, then waits until no client
//                                  selects events on window ID any more (the program has let go
//                                  of the display); prints the milliseconds that took
//   launch TIMEOUT_MS PROGRAM ARGS...
//                                  runs the program and catches its start-up window while it
//                                  shows: its place, size, caption and label; then what the
//                                  program did (ended, with its status, or covered the screen)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

Display* display = nullptr;
Window root = 0;

void Say(const char* key, const std::string& value) { std::printf("%s=%s\n", key, value.c_str()); }
void Say(const char* key, long value) { std::printf("%s=%ld\n", key, value); }

std::string Hex(unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// A window's property as it is stored: its format (8, 16 or 32) and its items.
struct Property {
    int format = 0;
    unsigned long count = 0;
    std::vector<unsigned char> data; // 32-bit items are longs, as Xlib hands them out
};

std::optional<Property> ReadProperty(Window window, const char* name, Atom type, long length) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, length, False,
                           type, &actualType, &format, &count, &after, &data) != Success ||
        data == nullptr)
        return std::nullopt;
    std::size_t itemSize = format == 32 ? sizeof(long) : std::size_t(format / 8);
    Property property{format, count, {data, data + count * itemSize}};
    XFree(data);
    return property;
}

std::optional<long> CardinalProperty(Window window, const char* name) {
    auto property = ReadProperty(window, name, XA_CARDINAL, 1);
    if (!property || property->format != 32 || property->count != 1)
        return std::nullopt;
    long value = 0;
    std::memcpy(&value, property->data.data(), sizeof value);
    return value;
}

std::string TextProperty(Window window, const char* name) {
    auto property = ReadProperty(window, name, AnyPropertyType, 1024);
    if (!property || property->format != 8)
        return "";
    return {property->data.begin(), property->data.end()};
}

std::string AtomListProperty(Window window, const char* name) {
    auto property = ReadProperty(window, name, XA_ATOM, 64);
    std::string list;
    for (unsigned long i = 0; property && property->format == 32 && i < property->count; ++i) {
        long atom = 0;
        std::memcpy(&atom, property->data.data() + i * sizeof(long), sizeof atom);
        char* atomName = XGetAtomName(display, Atom(atom));
        if (!list.empty())
            list.append(1, ' ');
        list.append(atomName != nullptr ? atomName : "?");
        XFree(atomName);
    }
    return list;
}

std::vector<Window> Children(Window window) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    if (XQueryTree(display, window, &rootReturn, &parent, &children, &count) != 0) {
        list.assign(children, children + count);
        XFree(children);
    }
    return list;
}

// The window of process pid among the root's children, or their children (a window manager's
// frames); with the root's child that holds it.
struct Found {
    Window window = 0;
    Window toplevel = 0;
};

Found FindWindowOf(long pid) {
    for (Window child : Children(root)) {
        if (CardinalProperty(child, "_NET_WM_PID") == pid)
            return {child, child};
        for (Window inner : Children(child))
            if (CardinalProperty(inner, "_NET_WM_PID") == pid)
                return {inner, child};
    }
    return {};
}

bool Viewable(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

struct Rect {
    int left, top, right, bottom;
};

std::string Text(const Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return text;
}

std::string Size(int width, int height) {
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", width, height);
    return text;
}

Rect RectOf(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    return {x, y, x + attributes.width, y + attributes.height};
}

int CommandWindow(long pid) {
    Found found = FindWindowOf(pid);
    Say("found", found.window != 0 ? 1 : 0);
    if (found.window == 0)
        return 0;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, found.window, &attributes);
    Say("id", Hex(found.window));
    Say("rect", Text(RectOf(found.window)));
    Say("viewable", attributes.map_state == IsViewable ? 1 : 0);
    Say("override", attributes.override_redirect ? 1 : 0);
    Say("border", attributes.border_width);
    Say("caption", TextProperty(found.window, "_NET_WM_NAME"));
    Say("states", AtomListProperty(found.window, "_NET_WM_STATE"));
    Window topmost = 0;
    for (Window child : Children(root))
        if (Viewable(child))
            topmost = child;
    Say("top", topmost == found.toplevel ? 1 : 0);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    Say("focus", focus == found.window ? 1 : 0);
    return 0;
}

// A grab fails when another client holds one; a grab that succeeds is given back at once.
int CommandGrabs() {
    int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (keyboard == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    int pointer = XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime);
    if (pointer == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    Say("keyboard", keyboard == AlreadyGrabbed ? "grabbed" : "free");
    Say("pointer", pointer == AlreadyGrabbed ? "grabbed" : "free");
    return 0;
}

// The pointer shows when the cursor's image has a pixel that is not fully transparent.
int CommandCursor() {
    int event = 0, error = 0;
    if (!XFixesQueryExtension(display, &event, &error)) {
        std::fprintf(stderr, "x11-probe: the display has no XFIXES\n");
        return 2;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr)
        return 2;
    bool visible = false;
    const unsigned long count = static_cast<unsigned long>(image->width) * image->height;
    for (unsigned long i = 0; i < count; ++i)
        visible = visible || (image->pixels[i] >> 24) != 0;
    Say("visible", visible ? 1 : 0);
    Say("size", Size(image->width, image->height));
    XFree(image);
    return 0;
}

int CommandToplevels() {
    Say("toplevels", long(Children(root).size()));
    return 0;
}

int CommandAttributes(Window window) {
    XWindowAttributes attributes{};
    XSetErrorHandler(IgnoreErrors);
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        Say("found", 0);
        return 0;
    }
    Say("found", 1);
    Say("size", Size(attributes.width, attributes.height));
    Say("viewable", attributes.map_state == IsViewable ? 1 : 0);
    Say("override", attributes.override_redirect ? 1 : 0);
    Say("border", attributes.border_width);
    Say("events", Hex(static_cast<unsigned long>(attributes.all_event_masks)));
    Say("children", long(Children(window).size()));
    return 0;
}

int CommandHost(unsigned width, unsigned height) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    attributes.override_redirect = True;
    Window window =
        XCreateWindow(display, root, 0, 0, width, height, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
    Say("id", Hex(window));
    std::fflush(stdout);
    // Reading the connection ends the probe with the display, too.
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

int CommandDestroy(Window window) {
    XSetErrorHandler(IgnoreErrors);
    XDestroyWindow(display, window);
    XSync(display, False);
    return 0;
}

// How long a program takes to let go of the display once signalled: the server drops a client's
// event selections when its connection closes.
int CommandSignal(int signal, pid_t pid, Window window) {
    using namespace std::chrono;
    XSetErrorHandler(IgnoreErrors);
    auto start = steady_clock::now();
    if (kill(pid, signal) != 0) {
        std::perror("x11-probe: kill");
        return 2;
    }
    auto deadline = start + seconds(10);
    for (;;) {
        XWindowAttributes attributes{};
        bool selected = XGetWindowAttributes(display, window, &attributes) != 0 &&
                        attributes.all_event_masks != 0;
        if (!selected)
            break;
        if (steady_clock::now() >= deadline) {
            Say("released", 0);
            return 0;
        }
        std::this_thread::sleep_for(microseconds(500));
    }
    Say("released", 1);
    Say("released_ms", long(duration_cast<milliseconds>(steady_clock::now() - start).count()));
    return 0;
}

// --- launch ---

constexpr unsigned long kButtonFace = 0xC0C0C0;

unsigned long ColourOf(XImage* image, int x, int y) {
    unsigned long pixel = XGetPixel(image, x, y);
    return pixel & 0xFFFFFF;
}

// The start-up window's picture: the rows above the label, and the label's ink.
struct StartupPicture {
    long otherAbove = 0; // pixels above the label not in the button face
    long ink = 0;        // pixels of the label not in the button face
    Rect inkBox{1 << 30, 1 << 30, -1, -1};
    unsigned long darkest = 0xFFFFFF;
};

StartupPicture Analyse(XImage* image, int width, int height, int labelTop) {
    StartupPicture picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned long colour = ColourOf(image, x, y);
            if (colour == kButtonFace)
                continue;
            if (y < labelTop) {
                ++picture.otherAbove;
                continue;
            }
            ++picture.ink;
            picture.inkBox = {std::min(picture.inkBox.left, x), std::min(picture.inkBox.top, y),
                              std::max(picture.inkBox.right, x + 1),
                              std::max(picture.inkBox.bottom, y + 1)};
            unsigned long grey = ((colour & 0xFF) + ((colour >> 8) & 0xFF) + (colour >> 16)) / 3;
            picture.darkest = std::min(picture.darkest, grey);
        }
    return picture;
}

bool Covers(Window window) {
    Rect r = RectOf(window);
    return r.left == 0 && r.top == 0 && r.right == DisplayWidth(display, DefaultScreen(display)) &&
           r.bottom == DisplayHeight(display, DefaultScreen(display));
}

using Clock = std::chrono::steady_clock;

// Looks at the window with the server held, so that the program cannot change it meanwhile, as
// soon as it shows a painted start-up picture: its first pixel in the button face.
bool CatchStartup(Window window, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        XGrabServer(display);
        XWindowAttributes attributes{};
        bool startup = XGetWindowAttributes(display, window, &attributes) != 0 &&
                       attributes.map_state == IsViewable && !Covers(window);
        XImage* image = nullptr;
        if (startup)
            image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
        bool painted = image != nullptr && ColourOf(image, 0, 0) == kButtonFace;
        if (painted) {
            Say("startup.seen", 1);
            Say("startup.rect", Text(RectOf(window)));
            Say("startup.caption", TextProperty(window, "_NET_WM_NAME"));
            constexpr int kLabelHeight = 34;
            int labelTop = attributes.height - kLabelHeight;
            StartupPicture picture = Analyse(image, attributes.width, attributes.height, labelTop);
            Say("startup.label_top", labelTop);
            Say("startup.other_above_label", picture.otherAbove);
            Say("startup.ink", picture.ink);
            Say("startup.ink_box", Text(picture.inkBox));
            Say("startup.darkest", long(picture.darkest));
        }
        if (image != nullptr)
            XDestroyImage(image);
        XUngrabServer(display);
        XSync(display, False);
        if (painted)
            return true;
        if (!startup)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Say("startup.seen", 0);
    return false;
}

int CommandLaunch(int timeoutMs, char** program) {
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    pid_t child = fork();
    if (child == 0) {
        // The answer's reader waits for everyone holding the answer's pipe: not the program,
        // which may outlive the probe.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execv(program[0], program);
        _exit(127);
    }
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Found found;
    int status = 0;
    bool ended = false;
    // The start-up window: the first window of the program's to be mapped.
    while (found.window == 0 && Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        found = FindWindowOf(child);
        if (found.window != 0 && !Viewable(found.window))
            found = {};
        if (found.window == 0) {
            if (waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (found.window != 0)
        CatchStartup(found.window, deadline);
    else
        Say("startup.seen", 0);
    // Then what it does: end, or cover the screen.
    while (!ended && Clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        XSetErrorHandler(IgnoreErrors);
        if (found.window != 0 && Viewable(found.window) && Covers(found.window)) {
            Say("outcome", "covers");
            Say("pid", child);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended) {
        Say("outcome", "timeout");
        Say("pid", child);
        return 0;
    }
    Say("outcome", "exit");
    Say("exit", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: x11-probe window PID | cursor | grabs | toplevels | "
                         "attributes ID | host WIDTH HEIGHT | destroy ID | signal SIGNAL PID ID | "
                         "launch TIMEOUT_MS PROGRAM ARGS...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return Usage();
    display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11-probe: no display\n");
        return 2;
    }
    root = DefaultRootWindow(display);
    // The program's windows come and go while the probe looks at them.
    XSetErrorHandler(IgnoreErrors);
    std::string command = argv[1];
    int result = 2;
    if (command == "window" && argc == 3)
        result = CommandWindow(std::strtol(argv[2], nullptr, 10));
    else if (command == "cursor" && argc == 2)
        result = CommandCursor();
    else if (command == "grabs" && argc == 2)
        result = CommandGrabs();
    else if (command == "toplevels" && argc == 2)
        result = CommandToplevels();
    else if (command == "attributes" && argc == 3)
        result = CommandAttributes(std::strtoul(argv[2], nullptr, 0));
    else if (command == "host" && argc == 4)
        result = CommandHost(unsigned(std::atoi(argv[2])), unsigned(std::atoi(argv[3])));
    else if (command == "destroy" && argc == 3)
        result = CommandDestroy(std::strtoul(argv[2], nullptr, 0));
    else if (command == "signal" && argc == 5)
        result = CommandSignal(std::atoi(argv[2]), pid_t(std::atol(argv[3])),
                               std::strtoul(argv[4], nullptr, 0));
    else if (command == "launch" && argc >= 4)
        result = CommandLaunch(std::atoi(argv[2]), argv + 3);
    else
        result = Usage();
    std::fflush(stdout);
    XCloseDisplay(display);
    return result;
}
