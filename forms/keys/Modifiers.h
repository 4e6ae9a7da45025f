// The modifiers held, as Windows reports them, from the modifier bits of X11 and xkb. Which bit
// means what depends on the keys the keyboard's mapping puts behind it; AltGr (ISO_Level3_Shift,
// or the older Mode_switch) counts as Ctrl and Alt held, as Windows makes the right Alt key of a
// layout with AltGr send both.
#pragma once

#include "forms/Types.h"

#include <cstdint>

namespace forms::keys {

struct ModifierBits {
    unsigned shift = 0;
    unsigned ctrl = 0;
    unsigned alt = 0;
    unsigned altGr = 0;
    // A key with this symbol sets bits when held.
    void Note(std::uint32_t keysym, unsigned bits);
};

// ssShift, ssCtrl and ssAlt for the modifier bits that state holds.
TShiftState HeldModifiers(unsigned state, const ModifierBits& bits);

} // namespace forms::keys
