// The Linux program's choice of display system, from its environment alone: which systems it
// tries, in which order; whether one answers is the integration tests' part.
#include "shell/DisplayChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using tavik::DisplaySystem;

namespace {

constexpr DisplaySystem kWayland = DisplaySystem::Wayland;
constexpr DisplaySystem kX11 = DisplaySystem::X11;

struct ChoiceCase {
    std::map<std::string, std::string> environment;
    bool hack;
    std::vector<DisplaySystem> candidates;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    for (const auto& [name, value] : c.environment)
        *out << name << "='" << value << "' ";
    *out << (c.hack ? "tavik --root" : "tavik /s");
}

// The environment the choice reads: the case's, through a plain function as getenv is one.
ChoiceCase* current = nullptr;
char* FromCase(const char* name) {
    auto found = current->environment.find(name);
    return found == current->environment.end() ? nullptr : found->second.data();
}

} // namespace

class Choice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, Candidates) {
    ChoiceCase c = GetParam();
    current = &c;
    EXPECT_EQ(tavik::DisplayCandidates(FromCase, c.hack), c.candidates);
    current = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    DisplayCandidates, Choice,
    testing::Values(
        // Neither display: nothing to try.
        ChoiceCase{{}, false, {}},
        ChoiceCase{{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false, {}},
        // Wayland first where it is named, X11 after it as the fallback.
        ChoiceCase{{{"DISPLAY", ":0"}}, false, {kX11}},
        ChoiceCase{{{"WAYLAND_DISPLAY", "wayland-0"}}, false, {kWayland}},
        ChoiceCase{{{"WAYLAND_SOCKET", "5"}}, false, {kWayland}},
        ChoiceCase{{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, false, {kWayland, kX11}},
        ChoiceCase{{{"WAYLAND_SOCKET", "5"}, {"DISPLAY", ":0"}}, false, {kWayland, kX11}},
        ChoiceCase{{{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, false, {kX11}},
        // TAVIK_DISPLAY forces one, whatever else is set; any other value is no choice.
        ChoiceCase{{{"TAVIK_DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
                   false,
                   {kX11}},
        ChoiceCase{{{"TAVIK_DISPLAY", "wayland"}, {"DISPLAY", ":0"}}, false, {kWayland}},
        ChoiceCase{{{"TAVIK_DISPLAY", "x11"}}, false, {kX11}},
        ChoiceCase{{{"TAVIK_DISPLAY", "X11"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
                   false,
                   {kWayland, kX11}},
        ChoiceCase{{{"TAVIK_DISPLAY", ""}, {"DISPLAY", ":0"}}, false, {kX11}},
        // XScreenSaver's hack mode draws into an X window, forced or not.
        ChoiceCase{{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true, {kX11}},
        ChoiceCase{{{"TAVIK_DISPLAY", "wayland"}, {"DISPLAY", ":0"}}, true, {kX11}}));
