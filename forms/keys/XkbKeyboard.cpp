#include "forms/keys/XkbKeyboard.h"

#include "forms/keys/VirtualKeys.h"

#include <algorithm>
#include <sys/mman.h>
#include <sys/stat.h>
#include <xkbcommon/xkbcommon.h>

namespace forms::keys {

namespace {

unsigned MaskNamed(xkb_keymap* keymap, const char* name) {
    xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0u : 1u << index;
}

// Shift, Control and Mod1 (Alt) by their names, and what each modifier key of the keymap sets,
// found by pressing it on a state of the keymap's own. A keymap with no AltGr key of its own (a
// virtual keyboard's, which holds only the keys it types) has AltGr where X11 and xkb's layouts
// put it, on Mod5.
ModifierBits ModifierBitsOf(xkb_keymap* keymap) {
    struct Scan {
        xkb_keymap* keymap;
        xkb_state* state;
        ModifierBits bits;
    } scan{keymap, xkb_state_new(keymap), {}};
    scan.bits.Note(XKB_KEY_Shift_L, MaskNamed(keymap, XKB_MOD_NAME_SHIFT));
    scan.bits.Note(XKB_KEY_Control_L, MaskNamed(keymap, XKB_MOD_NAME_CTRL));
    scan.bits.Note(XKB_KEY_Alt_L, MaskNamed(keymap, XKB_MOD_NAME_ALT));
    if (scan.state != nullptr) {
        auto noteKey = [](xkb_keymap*, xkb_keycode_t code, void* data) {
            Scan& s = *static_cast<Scan*>(data);
            const xkb_keysym_t* symbols = nullptr;
            if (xkb_keymap_key_get_syms_by_level(s.keymap, code, 0, 0, &symbols) < 1)
                return;
            xkb_state_update_key(s.state, code, XKB_KEY_DOWN);
            s.bits.Note(symbols[0], xkb_state_serialize_mods(s.state, XKB_STATE_MODS_DEPRESSED));
            xkb_state_update_key(s.state, code, XKB_KEY_UP);
        };
        xkb_keymap_key_for_each(keymap, noteKey, &scan);
        xkb_state_unref(scan.state);
    }
    if (scan.bits.altGr == 0)
        scan.bits.Note(XKB_KEY_ISO_Level3_Shift, MaskNamed(keymap, "Mod5"));
    return scan.bits;
}

} // namespace

XkbKeyboard::XkbKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

XkbKeyboard::~XkbKeyboard() {
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// A compositor's keymap ends with a NUL, or should: the text is read up to the first one or the
// end, whichever comes first, and never beyond.
bool XkbKeyboard::SetKeymap(std::string_view text) {
    if (context_ == nullptr)
        return false;
    text = text.substr(0, text.find('\0'));
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(
        context_, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr)
        return false;
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap);
    modifiers_ = ModifierBitsOf(keymap);
    return true;
}

// Only what the file holds is mapped: a page past its end would fault when read.
bool XkbKeyboard::ReadKeymap(int fd, std::uint32_t size) {
    struct stat file {};
    if (fstat(fd, &file) != 0)
        return false;
    size = std::uint32_t(std::min<std::uint64_t>(size, std::uint64_t(file.st_size)));
    void* text = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    if (text == MAP_FAILED)
        return false;
    bool taken = SetKeymap({static_cast<const char*>(text), size});
    munmap(text, size);
    return taken;
}

void XkbKeyboard::SetState(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                           std::uint32_t layout) {
    if (state_ != nullptr)
        xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, layout);
}

// The symbol at the key's first level in the current layout, as X11's XLookupKeysym(event, 0).
WORD XkbKeyboard::VirtualKeyOf(std::uint32_t kernelCode) const {
    const xkb_keysym_t* symbols = nullptr;
    xkb_keycode_t code = kernelCode + 8;
    xkb_layout_index_t layout =
        state_ != nullptr ? xkb_state_key_get_layout(state_, code) : XKB_LAYOUT_INVALID;
    if (layout == XKB_LAYOUT_INVALID ||
        xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &symbols) < 1)
        return keys::VirtualKeyOf(XKB_KEY_NoSymbol);
    return keys::VirtualKeyOf(symbols[0]);
}

TShiftState XkbKeyboard::Held() const {
    if (state_ == nullptr)
        return ssNone;
    return HeldModifiers(xkb_state_serialize_mods(state_, XKB_STATE_MODS_EFFECTIVE), modifiers_);
}

} // namespace forms::keys
