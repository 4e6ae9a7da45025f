/*
 * Turns a text table of input cases into key presses, clicks and pointer moves in a simulated
 * window world. LoadInputCases parses the rows; a test hands one row's input to Play, whose first
 * word picks the action and whose remaining words are its arguments. Key names resolve through one
 * constant table, shared by playing and by KeyCodeOf. An unknown verb, key or button throws
 * std::invalid_argument.
 */
#include "tests/InputCases.h"

#include "tests/CaseTable.h"

#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace tavik {
std::string_view InputCasesText();
}

namespace tavik::testing {

using forms::sim::Button;

namespace {

struct Key {
    std::string_view name;
    forms::WORD vk;
    // What the key adds to the shift state while down; ssNone for keys that add nothing.
    // ISO_Level3_Shift shares alt's code 0x12 and differs only here.
    forms::TShiftState modifier;
};

// xdotool's key names and the virtual keys they arrive as.
constexpr Key kKeys[] = {
    {"shift", 0x10, forms::ssShift}, {"ctrl", 0x11, forms::ssCtrl},
    {"alt", 0x12, forms::ssAlt},     {"Tab", 0x09, forms::ssNone},
    {"Return", 0x0D, forms::ssNone}, {"Escape", 0x1B, forms::ssNone},
    {"Left", 0x25, forms::ssNone},   {"F10", 0x79, forms::ssNone},
    {"a", 0x41, forms::ssNone},      {"ISO_Level3_Shift", 0x12, forms::ssCtrl | forms::ssAlt},
};

const Key& FindKey(std::string_view name) {
    for (const Key& key : kKeys)
        if (key.name == name)
            return key;
    throw std::invalid_argument("unknown key " + std::string(name));
}

// Keys of a chord go down in order, each with the modifiers already held.
void PlayChord(forms::sim::World& world, const std::string& chord, forms::TShiftState held) {
    std::stringstream keys(chord);
    for (std::string name; std::getline(keys, name, '+');) {
        const Key& key = FindKey(name);
        // Merged before the press, so a modifier's own press already carries its flag: "shift+Tab"
        // sends 0x10 and then 0x09, both with ssShift.
        held = held | key.modifier;
        world.PressKey(key.vk, held);
    }
}

// xdotool's button numbers are X11's.
void PlayClick(forms::sim::World& world, int button) {
    constexpr Button kButtons[] = {Button::Left,       Button::Middle,    Button::Right,
                                   Button::WheelUp,    Button::WheelDown, Button::WheelLeft,
                                   Button::WheelRight, Button::Back,      Button::Forward};
    // Buttons count from 1 and the array from 0, so 4 gives WheelUp at index 3, and 0 must be
    // refused.
    if (button < 1 || button > int(std::size(kButtons)))
        throw std::invalid_argument("unknown button " + std::to_string(button));
    world.PressButton(kButtons[button - 1]);
}

} // namespace

forms::WORD KeyCodeOf(const std::string& xdotoolName) { return FindKey(xdotoolName).vk; }

std::vector<InputCase> LoadInputCases() {
    std::vector<InputCase> cases;
    for (const CaseRow& row : ReadCaseTable(InputCasesText(), "ends", "keeps"))
        cases.push_back({row.outcome, row.rest});
    return cases;
}

std::vector<std::string> PressedKeys() {
    std::vector<std::string> pressed;
    for (const InputCase& c : LoadInputCases()) {
        std::istringstream words(c.input);
        std::string verb, chord;
        words >> verb >> chord;
        // Clicks and moves have no chord to split.
        if (verb != "key")
            continue;
        std::istringstream keys(chord);
        for (std::string name; std::getline(keys, name, '+');)
            pressed.push_back(name);
    }
    return pressed;
}

void Play(forms::sim::World& world, const std::string& input) {
    std::stringstream words(input);
    std::string verb;
    words >> verb;
    if (verb == "key") {
        std::string chord, holding, held;
        words >> chord >> holding >> held;
        // The held key is not pressed itself; it only lends its modifier as the chord's starting
        // state.
        PlayChord(world, chord, holding == "holding" ? FindKey(held).modifier : forms::ssNone);
    } else if (verb == "click") {
        // A missing or unreadable number leaves 0, which PlayClick rejects.
        int button = 0;
        words >> button;
        PlayClick(world, button);
    } else if (verb == "mousemove_relative") {
        int dx = 0;
        int dy = 0;
        words >> dx >> dy;
        // MovePointer takes a position, so offsets are added to the current one; a zero offset
        // would give the same position and goes to NudgePointer instead.
        if (dx == 0 && dy == 0)
            world.NudgePointer();
        else
            world.MovePointer(world.Pointer().x + dx, world.Pointer().y + dy);
    } else {
        throw std::invalid_argument("unknown input " + input);
    }
}

} // namespace tavik::testing
