#include "forms/keys/Modifiers.h"

#include <X11/keysym.h>

namespace forms::keys {

void ModifierBits::Note(std::uint32_t keysym, unsigned bits) {
    switch (keysym) {
    case XK_Shift_L:
    case XK_Shift_R:
        shift |= bits;
        break;
    case XK_Control_L:
    case XK_Control_R:
        ctrl |= bits;
        break;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R:
        alt |= bits;
        break;
    case XK_ISO_Level3_Shift:
    case XK_Mode_switch:
        altGr |= bits;
        break;
    default:
        break;
    }
}

// A bit behind both Alt and AltGr keys counts as Alt alone: it is Alt that most such keyboards
// mean.
TShiftState HeldModifiers(unsigned state, const ModifierBits& bits) {
    unsigned held = 0;
    if ((state & bits.shift) != 0)
        held |= ssShift;
    if ((state & bits.ctrl) != 0)
        held |= ssCtrl;
    if ((state & bits.alt) != 0)
        held |= ssAlt;
    if ((state & bits.altGr & ~bits.alt) != 0)
        held |= ssCtrl | ssAlt;
    return TShiftState(held);
}

} // namespace forms::keys
