/*
 * Tells the window manager what a window is and how it should be shown, through window properties
 * and through messages to the root window. Identity, size hints and decorations are written as
 * properties; states go as a property until the window is mapped and as messages afterwards.
 * Everything uses the one shared Connection, and nothing here flushes it, so the setters' requests
 * may wait in Xlib's queue. WindowManagerRuns is different: it waits for the server's reply.
 */
#include "forms/x11/WindowManager.h"

#include "forms/x11/Connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unistd.h>

namespace forms::x11 {

namespace {

void SetUtf8Property(Window xid, Atom property, const std::string& text) {
    const Connection& c = Connection::Get();
    XChangeProperty(c.display(), xid, property, c.atoms().utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

// Xlib takes format 32 data as an array of C longs, whatever their size, and Atom is such a type.
// A count of zero leaves the property present but empty.
void SetAtomProperty(Window xid, Atom property, const Atom* atoms, int count) {
    XChangeProperty(Connection::Get().display(), xid, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms), count);
}

void SetTitle(Window xid, const std::string& caption) {
    const Connection& c = Connection::Get();
    XTextProperty name{};
    char* list[] = {const_cast<char*>(caption.c_str())};
    // A positive result is the number of characters that could not be converted, and the property
    // is still usable; only negative results are failures.
    if (Xutf8TextListToTextProperty(c.display(), list, 1, XStdICCTextStyle, &name) >= Success) {
        XSetWMName(c.display(), xid, &name);
        XSetWMIconName(c.display(), xid, &name);
        XFree(name.value);
    }
    // Set even when the conversion failed, so the exact UTF-8 caption is there for managers that
    // read this property.
    SetUtf8Property(xid, c.atoms().netWmName, caption);
}

Atom AtomOf(WmState state) {
    const Atoms& atoms = Connection::Get().atoms();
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

// Once a window is mapped, the window manager holds its properties, and is asked by a message to
// the root window instead.
void Ask(Window xid, Atom message, std::initializer_list<long> data) {
    const Connection& c = Connection::Get();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    // The message has room for five longs, so data must not be longer. Those not given stay 0 from
    // the zeroed event.
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    // This mask delivers the event to the client that redirects the root's children, which is the
    // window manager.
    XSendEvent(c.display(), c.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

constexpr long kAskedByApplication = 1;

} // namespace

void SetIdentity(Window xid, const platform::WindowSpec& spec) {
    const Connection& c = Connection::Get();
    // With this protocol announced, closing the window sends the program a message instead of
    // cutting its connection.
    Atom protocols[] = {c.atoms().wmDeleteWindow};
    XSetWMProtocols(c.display(), xid, protocols, 1);
    // Held as a long because format 32 reads one; a pointer to a narrower pid_t would be read past
    // its end where long is 64 bits.
    long pid = getpid();
    XChangeProperty(c.display(), xid, c.atoms().netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    std::string name = c.options().programName;
    std::string className = name;
    // The class is the program name with its first letter raised, so editor becomes Editor. The
    // cast matters because toupper is undefined for negative char values.
    if (!className.empty())
        className[0] = char(std::toupper(static_cast<unsigned char>(className[0])));
    XClassHint classHint{name.data(), className.data()};
    XSetClassHint(c.display(), xid, &classHint);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(c.display(), xid, &hints);
    Atom type = spec.look.border == bsDialog ? c.atoms().netWmWindowTypeDialog
                                             : c.atoms().netWmWindowTypeNormal;
    SetAtomProperty(xid, c.atoms().netWmWindowType, &type, 1);
    SetTitle(xid, spec.caption);
}

void SetSizeHints(Window xid, TRect rect, bool centred, bool fixedSize) {
    XSizeHints hints{};
    // The position and size are marked as the user's choice as well as the program's, since
    // managers may disregard a position that only the program asks for.
    hints.flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    hints.x = rect.Left;
    hints.y = rect.Top;
    hints.width = rect.Width();
    hints.height = rect.Height();
    // Gravity names the point of the window that holds still when the manager adds its frame.
    hints.win_gravity = centred ? CenterGravity : NorthWestGravity;
    if (fixedSize) {
        // Equal minimum and maximum sizes are how a window says it cannot be resized.
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = rect.Width();
        hints.min_height = hints.max_height = rect.Height();
    }
    XSetWMNormalHints(Connection::Get().display(), xid, &hints);
}

void SetDecorations(Window xid, bool framed) {
    constexpr long kDecorationsFlag = 2;
    constexpr long kAllDecorations = 1;
    // The first long says which fields count, here only the third, the decorations. Without a
    // frame the array is 2, 0, 0, 0, 0, which asks for no decorations at all.
    long hints[5] = {kDecorationsFlag, 0, framed ? kAllDecorations : 0, 0, 0};
    const Connection& c = Connection::Get();
    XChangeProperty(c.display(), xid, c.atoms().motifWmHints, c.atoms().motifWmHints, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
}

// Before the window is mapped the property says it.
void SetWmStates(Window xid, bool mapped, unsigned had, unsigned wanted) {
    const Connection& c = Connection::Get();
    constexpr WmState kAll[] = {kFullscreen, kAbove, kMaximizedVert, kMaximizedHorz};
    if (!mapped) {
        // One place for each state in kAll; the two must grow together.
        Atom atoms[4];
        int count = 0;
        for (WmState state : kAll)
            if ((wanted & state) != 0)
                atoms[count++] = AtomOf(state);
        // Written even when no state is wanted, so that an earlier list is replaced by an empty
        // one.
        SetAtomProperty(xid, c.atoms().netWmState, atoms, count);
        return;
    }
    for (WmState state : kAll) {
        // Only states that differ are asked for. Going from fullscreen to above sends two
        // messages: remove (0) for fullscreen and add (1) for above.
        if (((wanted ^ had) & state) == 0)
            continue;
        long addOrRemove = (wanted & state) != 0 ? 1 : 0;
        Ask(xid, c.atoms().netWmState, {addOrRemove, long(AtomOf(state)), 0, kAskedByApplication});
    }
}

// The window manager numbers monitors as Xinerama does, in RandR's order; the window's edges are
// those of the topmost, bottommost, leftmost and rightmost monitors.
void SpanMonitors(Window xid, std::span<const host::Monitor> monitors) {
    if (monitors.size() < 2)
        return;
    // Finds the index of the monitor that comes first under the given order; on a tie the lowest
    // index wins. The list must therefore be in the manager's own numbering.
    auto edge = [monitors](auto before) {
        return long(std::min_element(monitors.begin(), monitors.end(), before) - monitors.begin());
    };
    using M = const host::Monitor&;
    // For two equal monitors side by side, top, bottom and left are 0 and right is 1.
    long top = edge([](M a, M b) { return a.rect.Top < b.rect.Top; });
    long bottom = edge([](M a, M b) { return a.rect.Bottom > b.rect.Bottom; });
    long left = edge([](M a, M b) { return a.rect.Left < b.rect.Left; });
    long right = edge([](M a, M b) { return a.rect.Right > b.rect.Right; });
    Ask(xid, Connection::Get().atoms().netWmFullscreenMonitors,
        {top, bottom, left, right, kAskedByApplication});
}

// It names a window of its own on the root window.
bool WindowManagerRuns() {
    const Connection& c = Connection::Get();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Asks for a single 32-bit item. If the property is absent the type comes back as None, and
    // the answer is false.
    XGetWindowProperty(c.display(), c.root(), c.atoms().netSupportingWmCheck, 0, 1, False,
                       XA_WINDOW, &type, &format, &count, &after, &data);
    XFree(data);
    return type == XA_WINDOW && count == 1;
}

} // namespace forms::x11
