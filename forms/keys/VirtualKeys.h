// Key symbols, as X11 and xkbcommon both name keys, as the virtual-key codes a Windows form sees
// for the same keys.
#pragma once

#include "forms/Types.h"

#include <cstdint>

namespace forms::keys {

// The virtual-key code of the key whose unshifted symbol is keysym; VK 0xFF (no mapping) for a
// key Windows has no code for.
WORD VirtualKeyOf(std::uint32_t keysym);

} // namespace forms::keys
