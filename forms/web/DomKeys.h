// The page's key and pointer events as Windows reports them: a KeyboardEvent's keyCode is the
// virtual-key code Windows has for the key in nearly every case (browsers took their numbering
// from it), and its modifier flags are the shift state.
#pragma once

#include "forms/Types.h"

#include <cstdint>

namespace forms::web {

// The modifier flags the page passes with each event.
enum DomModifier : unsigned {
    kDomShift = 1,
    kDomCtrl = 2,
    kDomAlt = 4,
    kDomAltGraph = 8,
};
// A MouseEvent's `buttons`: which are held.
enum DomButtons : unsigned {
    kDomLeftHeld = 1,
    kDomRightHeld = 2,
    kDomMiddleHeld = 4,
};

// The virtual-key code of a KeyboardEvent's keyCode; VK 0xFF (no mapping) for a key the browser
// gives no code.
WORD VirtualKeyOfDom(unsigned keyCode);

// The modifiers and buttons held, as Windows reports them with an event: AltGr counts as Ctrl and
// Alt held, as Windows makes the right Alt key of a layout with AltGr send both.
TShiftState HeldOfDom(unsigned modifiers, unsigned buttons);

} // namespace forms::web
