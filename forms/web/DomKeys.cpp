#include "forms/web/DomKeys.h"

namespace forms::web {

namespace {

constexpr WORD kNoMapping = 0xFF;
constexpr WORD kMenu = 0x12; // VK_MENU, the Alt key

// Where Firefox's keyCode differs from the virtual key (it numbers three punctuation keys as the
// characters they type), and AltGr, which Chromium on Linux reports as a key of its own.
struct Exception {
    unsigned keyCode;
    WORD virtualKey;
};
constexpr Exception kExceptions[] = {
    {59, 0xBA},   // ; as VK_OEM_1
    {61, 0xBB},   // = as VK_OEM_PLUS
    {173, 0xBD},  // - as VK_OEM_MINUS
    {225, kMenu}, // AltGraph: the right Alt key
};

} // namespace

WORD VirtualKeyOfDom(unsigned keyCode) {
    for (const Exception& exception : kExceptions)
        if (exception.keyCode == keyCode)
            return exception.virtualKey;
    if (keyCode == 0 || keyCode >= kNoMapping)
        return kNoMapping;
    return WORD(keyCode);
}

TShiftState HeldOfDom(unsigned modifiers, unsigned buttons) {
    TShiftState held = ssNone;
    if ((modifiers & kDomShift) != 0)
        held = held | ssShift;
    if ((modifiers & (kDomCtrl | kDomAltGraph)) != 0)
        held = held | ssCtrl;
    if ((modifiers & (kDomAlt | kDomAltGraph)) != 0)
        held = held | ssAlt;
    if ((buttons & kDomLeftHeld) != 0)
        held = held | ssLeft;
    if ((buttons & kDomRightHeld) != 0)
        held = held | ssRight;
    if ((buttons & kDomMiddleHeld) != 0)
        held = held | ssMiddle;
    return held;
}

} // namespace forms::web
