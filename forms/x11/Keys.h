// X key symbols as the virtual-key codes a Windows form sees for the same keys.
#pragma once

#include "forms/Types.h"

namespace forms::x11 {

// The virtual-key code of the key whose unshifted symbol is keysym; VK 0xFF (no mapping) for a
// key Windows has no code for.
WORD VirtualKeyOf(unsigned long keysym);

} // namespace forms::x11
