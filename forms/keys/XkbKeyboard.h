// A keyboard as an xkb keymap describes it, the way Wayland compositors hand theirs to clients:
// what virtual key a key code means and which of Shift, Ctrl and Alt are held, with the same
// rule as X11's, the key's symbol without modifiers through the shared key table.
#pragma once

#include "forms/Types.h"
#include "forms/keys/Modifiers.h"

#include <cstdint>
#include <string_view>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace forms::keys {

class XkbKeyboard {
  public:
    XkbKeyboard();
    ~XkbKeyboard();
    XkbKeyboard(const XkbKeyboard&) = delete;
    XkbKeyboard& operator=(const XkbKeyboard&) = delete;

    // Takes a keymap in xkb's text form; one that does not compile leaves the last one in place.
    // Tells whether it took it.
    bool SetKeymap(std::string_view text);
    // The same, from the first size bytes of a file, as Wayland hands a keymap over; the file
    // stays open.
    bool ReadKeymap(int fd, std::uint32_t size);
    bool HasKeymap() const { return state_ != nullptr; }
    // The modifier and layout state as the compositor reports it.
    void SetState(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                  std::uint32_t layout);
    // The virtual key of a key by its kernel code (Wayland's; xkb's are eight more).
    WORD VirtualKeyOf(std::uint32_t kernelCode) const;
    // ssShift, ssCtrl and ssAlt, as held now; AltGr holds Ctrl and Alt.
    TShiftState Held() const;

  private:
    xkb_context* context_;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    ModifierBits modifiers_;
};

} // namespace forms::keys
