/*
 * Turns a key symbol into a Windows virtual-key code by arithmetic where both sides number keys in
 * a run (letters, digits, keypad digits, function keys), and by a table for the rest. The runs are
 * tried first and the table is searched from its start, so a symbol needs one entry at most.
 * Nothing is kept between calls, and a symbol found in neither way gives kNoMapping.
 */
#include "forms/keys/VirtualKeys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

namespace forms::keys {

namespace {

constexpr WORD kNoMapping = 0xFF;

struct KeyPair {
    unsigned long keysym;
    WORD vk;
};

// Keys whose code is not a run of letters, digits or function keys. Left and right modifiers
// share one code, as the generic VK_SHIFT, VK_CONTROL and VK_MENU do.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, 0x08},
    {XK_Tab, 0x09},
    {XK_ISO_Left_Tab, 0x09},
    {XK_Clear, 0x0C},
    {XK_Return, 0x0D},
    {XK_Shift_L, 0x10},
    {XK_Shift_R, 0x10},
    {XK_Control_L, 0x11},
    {XK_Control_R, 0x11},
    {XK_Alt_L, 0x12},
    {XK_Alt_R, 0x12},
    {XK_Meta_L, 0x12},
    {XK_Meta_R, 0x12},
    {XK_ISO_Level3_Shift, 0x12}, // AltGr
    {XK_Pause, 0x13},
    {XK_Caps_Lock, 0x14},
    {XK_Escape, 0x1B},
    {XK_space, 0x20},
    {XK_Prior, 0x21},
    {XK_Next, 0x22},
    {XK_End, 0x23},
    {XK_Home, 0x24},
    {XK_Left, 0x25},
    {XK_Up, 0x26},
    {XK_Right, 0x27},
    {XK_Down, 0x28},
    {XK_Select, 0x29},
    {XK_Print, 0x2C},
    {XK_Execute, 0x2B},
    {XK_Insert, 0x2D},
    {XK_Delete, 0x2E},
    {XK_Help, 0x2F},
    {XK_Super_L, 0x5B},
    {XK_Super_R, 0x5C},
    {XK_Menu, 0x5D},
    {XK_KP_Insert, 0x60},
    {XK_KP_End, 0x61},
    {XK_KP_Down, 0x62},
    {XK_KP_Next, 0x63},
    {XK_KP_Left, 0x64},
    {XK_KP_Begin, 0x65},
    {XK_KP_Right, 0x66},
    {XK_KP_Home, 0x67},
    {XK_KP_Up, 0x68},
    {XK_KP_Prior, 0x69},
    {XK_KP_Multiply, 0x6A},
    {XK_KP_Add, 0x6B},
    {XK_KP_Separator, 0x6C},
    {XK_KP_Subtract, 0x6D},
    {XK_KP_Delete, 0x6E},
    {XK_KP_Decimal, 0x6E},
    {XK_KP_Divide, 0x6F},
    {XK_KP_Enter, 0x0D},
    {XK_Num_Lock, 0x90},
    {XK_Scroll_Lock, 0x91},
    {XK_semicolon, 0xBA},
    {XK_equal, 0xBB},
    {XK_comma, 0xBC},
    {XK_minus, 0xBD},
    {XK_period, 0xBE},
    {XK_slash, 0xBF},
    {XK_grave, 0xC0},
    {XK_bracketleft, 0xDB},
    {XK_backslash, 0xDC},
    {XK_bracketright, 0xDD},
    {XK_apostrophe, 0xDE},
    {XK_less, 0xE2}, // the key beside the left Shift on ISO keyboards
    {XF86XK_AudioMute, 0xAD},
    {XF86XK_AudioLowerVolume, 0xAE},
    {XF86XK_AudioRaiseVolume, 0xAF},
    {XF86XK_AudioNext, 0xB0},
    {XF86XK_AudioPrev, 0xB1},
    {XF86XK_AudioStop, 0xB2},
    {XF86XK_AudioPlay, 0xB3},
};

} // namespace

// Expects the symbol without modifiers: XK_exclam, say, is in no run and not in the table, so it
// gives 0xFF, not the code of the 1 key.
WORD VirtualKeyOf(std::uint32_t keysym) {
    // Both cases of a letter give the capital's code: XK_c is 2 past XK_a, so 'A' + 2 = 0x43, as
    // for XK_C.
    if (keysym >= XK_a && keysym <= XK_z)
        return WORD('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z)
        return WORD('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9)
        return WORD('0' + (keysym - XK_0));
    // The keypad gives the same code with Num Lock on or off: XK_KP_5 is 0x60 + 5 = 0x65, which
    // the table also has for XK_KP_Begin.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return WORD(0x60 + (keysym - XK_KP_0));
    // XK_F1 gives 0x70 and XK_F24 gives 0x70 + 23 = 0x87.
    if (keysym >= XK_F1 && keysym <= XK_F24)
        return WORD(0x70 + (keysym - XK_F1));
    for (const KeyPair& key : kKeys)
        if (key.keysym == keysym)
            return key.vk;
    return kNoMapping;
}

} // namespace forms::keys
