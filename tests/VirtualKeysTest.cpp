// X's keys become the virtual-key codes Windows gives the same keys.
#include "forms/keys/VirtualKeys.h"
#include "tests/InputCases.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <ostream>

using forms::keys::VirtualKeyOf;

// Every key the shared input table presses, under the symbol xdotool sends for it, has the code
// the simulated window system delivers for it.
TEST(X11Keys, TheInputTablesKeysHaveTheirWindowsCodes) {
    const std::pair<const char*, unsigned long> symbols[] = {
        {"shift", XK_Shift_L}, {"ctrl", XK_Control_L}, {"alt", XK_Alt_L},
        {"Tab", XK_Tab},       {"Return", XK_Return},  {"Escape", XK_Escape},
        {"Left", XK_Left},     {"F10", XK_F10},        {"a", XK_a},
    };
    int pressed = 0;
    for (const std::string& name : tavik::testing::PressedKeys()) {
        auto symbol = std::find_if(std::begin(symbols), std::end(symbols),
                                   [&name](const auto& s) { return name == s.first; });
        ASSERT_NE(symbol, std::end(symbols)) << "no X symbol known for " << name;
        EXPECT_EQ(VirtualKeyOf(std::uint32_t(symbol->second)), tavik::testing::KeyCodeOf(name))
            << name;
        ++pressed;
    }
    EXPECT_GT(pressed, 0);
}

struct KeyCase {
    std::uint32_t keysym;
    forms::WORD vk;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << "keysym 0x" << std::hex << c.keysym << " as VK 0x" << c.vk;
}

class X11Key : public testing::TestWithParam<KeyCase> {};

TEST_P(X11Key, HasItsWindowsCode) { EXPECT_EQ(VirtualKeyOf(GetParam().keysym), GetParam().vk); }

INSTANTIATE_TEST_SUITE_P(
    X11Keys, X11Key,
    testing::Values(KeyCase{XK_a, 'A'}, KeyCase{XK_z, 'Z'}, KeyCase{XK_A, 'A'}, KeyCase{XK_0, '0'},
                    KeyCase{XK_9, '9'}, KeyCase{XK_F1, 0x70}, KeyCase{XK_F24, 0x87},
                    KeyCase{XK_KP_0, 0x60}, KeyCase{XK_KP_9, 0x69}, KeyCase{XK_KP_Enter, 0x0D},
                    // Shift+Tab's symbol on most layouts; still the Tab key.
                    KeyCase{XK_ISO_Left_Tab, 0x09}, KeyCase{XK_Shift_R, 0x10},
                    KeyCase{XK_Control_R, 0x11}, KeyCase{XK_ISO_Level3_Shift, 0x12},
                    KeyCase{XK_Super_L, 0x5B}, KeyCase{XK_Menu, 0x5D}, KeyCase{XK_space, 0x20},
                    KeyCase{XK_Delete, 0x2E}, KeyCase{XK_Down, 0x28}, KeyCase{XK_minus, 0xBD},
                    KeyCase{XF86XK_AudioMute, 0xAD},
                    // A key Windows has no code for: still a key, with the "none" code.
                    KeyCase{XK_EuroSign, 0xFF}, KeyCase{XF86XK_Sleep, 0xFF}));
