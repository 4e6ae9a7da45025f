/*
 * Turns the environment and the program's mode into an ordered list of display systems to try.
 * DisplayCandidates only picks rows of kSystems and connects to nothing; the connection is made
 * when a row's open function is called. The pointers and the span handed out refer to that
 * constant table, so they stay valid for the whole run. A browser build swaps in a table of one
 * row.
 */
#include "shell/DisplayChoice.h"

#ifdef __EMSCRIPTEN__
#include "forms/web/WebBackend.h"
#else
#include "forms/wayland/Wayland.h"
#include "forms/x11/X11Session.h"
#endif

#include <cstdlib>

namespace tavik {

namespace {

#ifndef __EMSCRIPTEN__
// A variable set to nothing counts as unset. A null name fills the unused place in a row that has
// fewer than two variables.
bool Set(Environment environment, const char* name) {
    const char* value = name != nullptr ? environment(name) : nullptr;
    return value != nullptr && *value != '\0';
}

// TAVIK_X11_NO_SHM=1 sends every pixel through the connection, as to a remote display.
bool SharedMemoryWanted() {
    // Unset, empty or exactly "0" keeps shared memory; any other value, even "no", turns it off.
    const char* off = std::getenv("TAVIK_X11_NO_SHM");
    return off == nullptr || *off == '\0' || std::string_view(off) == "0";
}

const forms::host::Backend* OpenX11(const ProgramOptions& options) {
    forms::x11::Options x11;
    x11.programName = "tavik";
    x11.sharedMemory = SharedMemoryWanted();
    // In other modes mainWindow keeps its default, Own, and the program gets a window of its own.
    if (options.mode == ProgramOptions::Mode::Hack) {
        bool window = options.target == ProgramOptions::Target::Window;
        x11.mainWindow = window ? forms::x11::MainWindow::Given : forms::x11::MainWindow::Root;
        x11.givenWindow = options.window;
    }
    return forms::x11::Open(x11);
}

const forms::host::Backend* OpenWayland(const ProgramOptions&) { return forms::wayland::Connect(); }

// Row order is the order of preference: with WAYLAND_DISPLAY and DISPLAY both set, wayland comes
// before x11.
constexpr DisplaySystem kSystems[] = {
    {"wayland",
     {"WAYLAND_SOCKET", "WAYLAND_DISPLAY"},
     false,
     OpenWayland,
     "no Wayland compositor answers"},
    {"x11", {"DISPLAY", nullptr}, true, OpenX11, "no X server answers"},
};

bool Named(const DisplaySystem& system, Environment environment) {
    return Set(environment, system.namedBy[0]) || Set(environment, system.namedBy[1]);
}
#else
// A page in a browser is the web build's one display, always there: it loaded the program.
const forms::host::Backend* OpenWeb(const ProgramOptions&) { return &forms::web::Open(); }

constexpr DisplaySystem kSystems[] = {
    {"web", {nullptr, nullptr}, false, OpenWeb, "no page shows the program"},
};

bool Named(const DisplaySystem&, Environment) { return true; }
#endif

} // namespace

std::span<const DisplaySystem> DisplaySystems() { return kSystems; }

std::vector<const DisplaySystem*> DisplayCandidates(Environment environment, bool hack) {
    const char* forced = environment("TAVIK_DISPLAY");
    std::string_view force = forced != nullptr ? forced : "";
    std::vector<const DisplaySystem*> candidates;
    // For a hack the forced name is ignored and servesHacks alone decides. Otherwise a forced row
    // is taken even when none of its variables is set.
    for (const DisplaySystem& system : kSystems)
        if (hack ? system.servesHacks : system.name == force)
            candidates.push_back(&system);
    // An unknown forced name, such as "foo", leaves the list empty and falls through to the
    // variables. A hack stops here even with no candidate, so it never gets a system that cannot
    // serve it.
    if (!candidates.empty() || hack)
        return candidates;
    for (const DisplaySystem& system : kSystems)
        if (Named(system, environment))
            candidates.push_back(&system);
    return candidates;
}

} // namespace tavik
