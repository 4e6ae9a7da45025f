#include "forms/keys/XkbKeyboard.h"

#include "forms/keys/VirtualKeys.h"

#include <algorithm>
#include <sys/mman.h>
#include <sys/stat.h>
#include <utility>
#include <xkbcommon/xkbcommon.h>

namespace forms::keys {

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
    static constexpr std::pair<const char*, unsigned> kModifiers[] = {
        {XKB_MOD_NAME_SHIFT, ssShift}, {XKB_MOD_NAME_CTRL, ssCtrl}, {XKB_MOD_NAME_ALT, ssAlt}};
    unsigned held = 0;
    for (auto [name, bit] : kModifiers)
        if (state_ != nullptr &&
            xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0)
            held |= bit;
    return TShiftState(held);
}

} // namespace forms::keys
