// The shared table of input cases (tests/input-cases.txt), played into the simulated window
// system the way xdotool plays it into a real one.
#pragma once

#include "forms/sim/SimWorld.h"

#include <ostream>
#include <string>
#include <vector>

namespace tavik::testing {

struct InputCase {
    bool ends = false;
    std::string input; // in xdotool's words, e.g. "key shift+Tab"
};

inline void PrintTo(const InputCase& c, std::ostream* out) {
    *out << (c.ends ? "ends on " : "keeps on ") << c.input;
}

std::vector<InputCase> LoadInputCases();

// The virtual-key code Windows gives the key xdotool names so ("shift", "Tab", "a", ...).
forms::WORD KeyCodeOf(const std::string& xdotoolName);

// Every key the table's key cases press, by xdotool's name, once for each press.
std::vector<std::string> PressedKeys();

// Queues the input in the world as the real window system would deliver it.
void Play(forms::sim::World& world, const std::string& input);

} // namespace tavik::testing
