// Counts the program's heap allocations, so a test can show that a piece of work makes none.
#pragma once

#include <cstddef>

namespace tavik::testing {

std::size_t Allocations();

} // namespace tavik::testing
