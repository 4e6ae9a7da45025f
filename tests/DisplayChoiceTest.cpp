// The Linux program's display systems: which it tries, in which order, from its environment
// alone, and that each says "nobody answers" as null, so that the next is tried; what a server
// that answers does is the integration tests' part.
#include "shell/DisplayChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kWayland = "wayland";
constexpr std::string_view kX11 = "x11";

struct ChoiceCase {
    std::map<std::string, std::string> environment;
    bool hack;
    std::vector<std::string_view> candidates;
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
    std::vector<std::string_view> names;
    for (const tavik::DisplaySystem* system : tavik::DisplayCandidates(FromCase, c.hack))
        names.push_back(system->name);
    EXPECT_EQ(names, c.candidates);
    current = nullptr;
}

// Every row, given an environment that names a server nobody runs, opens nothing and throws
// nothing: the program then tries the next, or says the row's own line.
TEST(DisplaySystems, NullWhereNobodyAnswers) {
    ::setenv("WAYLAND_DISPLAY", "/nonexistent/tavik-wayland", 1);
    ::unsetenv("WAYLAND_SOCKET");
    ::setenv("DISPLAY", "/nonexistent/tavik-x11:0", 1);
    tavik::ProgramOptions options;
    for (const tavik::DisplaySystem& system : tavik::DisplaySystems()) {
        SCOPED_TRACE(std::string(system.name));
        const forms::host::Backend* backend = nullptr;
        EXPECT_NO_THROW(backend = system.open(options));
        EXPECT_EQ(backend, nullptr);
        EXPECT_FALSE(system.silence.empty());
    }
}

// The names TAVIK_DISPLAY takes, in the order of trying, and the one that serves XScreenSaver.
TEST(DisplaySystems, Rows) {
    std::vector<std::string_view> names, hacks;
    for (const tavik::DisplaySystem& system : tavik::DisplaySystems()) {
        names.push_back(system.name);
        if (system.servesHacks)
            hacks.push_back(system.name);
    }
    EXPECT_EQ(names, (std::vector<std::string_view>{kWayland, kX11}));
    EXPECT_EQ(hacks, (std::vector<std::string_view>{kX11}));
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
        ChoiceCase{{{"TAVIK_DISPLAY", "wayland"}, {"DISPLAY", ":0"}}, true, {kX11}},
        ChoiceCase{{{"TAVIK_DISPLAY", "x11"}}, true, {kX11}}, ChoiceCase{{}, true, {kX11}},
        // Forced, a system is tried whether or not a variable names its server.
        ChoiceCase{{{"TAVIK_DISPLAY", "wayland"}}, false, {kWayland}},
        ChoiceCase{{{"TAVIK_DISPLAY", "wayland"}, {"WAYLAND_SOCKET", "5"}}, false, {kWayland}}));
