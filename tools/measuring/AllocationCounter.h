// Counts the program's heap allocations (linking AllocationCounter.cpp replaces the
// global operator new), so a test can show that a piece of work makes none.
#pragma once

#include <cstddef>

namespace tavik::measuring {

// Heap allocations made so far, and the bytes they asked for.
std::size_t Allocations();
std::size_t AllocatedBytes();

} // namespace tavik::measuring
