// A page's keys and buttons become what Windows reports for the same input.
#include "forms/web/DomKeys.h"
#include "tests/InputCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using forms::web::HeldOfDom;
using forms::web::VirtualKeyOfDom;

// Every key the shared input table presses, under the keyCode a browser gives it, has the code the
// simulated window system delivers for it.
TEST(DomKeys, TheInputTablesKeysHaveTheirWindowsCodes) {
    const std::pair<const char*, unsigned> codes[] = {
        {"shift", 16},  {"ctrl", 17}, {"alt", 18},  {"Tab", 9}, {"Return", 13},
        {"Escape", 27}, {"Left", 37}, {"F10", 121}, {"a", 65},
    };
    int pressed = 0;
    for (const std::string& name : tavik::testing::PressedKeys()) {
        auto code = std::find_if(std::begin(codes), std::end(codes),
                                 [&name](const auto& k) { return name == k.first; });
        ASSERT_NE(code, std::end(codes)) << "no keyCode known for " << name;
        EXPECT_EQ(VirtualKeyOfDom(code->second), tavik::testing::KeyCodeOf(name)) << name;
        ++pressed;
    }
    EXPECT_GT(pressed, 0);
}

// Where a browser's keyCode is not Windows' code: Firefox's three punctuation keys, AltGr on
// Linux, and a key the browser gives no code.
TEST(DomKeys, CodesThatDifferFromWindows) {
    const std::pair<unsigned, forms::WORD> cases[] = {
        {59, 0xBA},  {61, 0xBB},  {173, 0xBD}, {225, 0x12}, {0, 0xFF},
        {255, 0xFF}, {300, 0xFF}, {186, 0xBA}, {91, 0x5B},  {112, 0x70},
    };
    for (const auto& [keyCode, virtualKey] : cases)
        EXPECT_EQ(VirtualKeyOfDom(keyCode), virtualKey) << keyCode;
}

TEST(DomKeys, HeldModifiersAndButtons) {
    using namespace forms::web;
    using forms::TShiftState;
    const struct {
        unsigned modifiers, buttons;
        TShiftState held;
    } cases[] = {
        {0, 0, forms::ssNone},
        {kDomShift, 0, forms::ssShift},
        {kDomCtrl, 0, forms::ssCtrl},
        {kDomAlt, 0, forms::ssAlt},
        {kDomAltGraph, 0, forms::ssCtrl | forms::ssAlt},
        {0, kDomLeftHeld, forms::ssLeft},
        {0, kDomRightHeld, forms::ssRight},
        {0, kDomMiddleHeld, forms::ssMiddle},
        {0, 8 | 16, forms::ssNone}, // back and forward: no state of their own
        {kDomShift | kDomCtrl, kDomLeftHeld | kDomMiddleHeld,
         forms::ssShift | forms::ssCtrl | forms::ssLeft | forms::ssMiddle},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeldOfDom(c.modifiers, c.buttons), c.held) << c.modifiers << " " << c.buttons;
}
