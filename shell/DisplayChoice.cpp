/*
 * Turns the environment and the hack flag into an ordered list of display systems to try; a forced
 * choice gives a list of one, which leaves nothing to fall back on.
 */
#include "shell/DisplayChoice.h"

#include <string_view>

namespace tavik {

namespace {

// A variable set to an empty string counts as not set.
bool Set(Environment environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
}

} // namespace

std::vector<DisplaySystem> DisplayCandidates(Environment environment, bool hack) {
    const char* forced = environment("TAVIK_DISPLAY");
    std::string_view force = forced != nullptr ? forced : "";
    if (hack || force == "x11")
        return {DisplaySystem::X11};
    if (force == "wayland")
        return {DisplaySystem::Wayland};
    // Any other TAVIK_DISPLAY value, even "X11" in capitals, ends up here and forces nothing.
    std::vector<DisplaySystem> candidates;
    if (Set(environment, "WAYLAND_SOCKET") || Set(environment, "WAYLAND_DISPLAY"))
        candidates.push_back(DisplaySystem::Wayland);
    if (Set(environment, "DISPLAY"))
        candidates.push_back(DisplaySystem::X11);
    return candidates;
}

} // namespace tavik
