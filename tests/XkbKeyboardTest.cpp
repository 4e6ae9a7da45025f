// The keyboard a compositor describes: keymaps as Wayland hands them over (xkb's text form, made
// here from the system's layouts), keys by their kernel codes, modifiers by their masks.
#include "forms/keys/XkbKeyboard.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <ostream>
#include <string>

using forms::ssAlt, forms::ssCtrl, forms::ssNone, forms::ssShift;
using forms::keys::XkbKeyboard;

namespace {

// A layout's keymap as text, as a compositor sends it (with its final NUL), and its modifiers'
// masks; rightAlt is what the right Alt key sets, AltGr where the layout has one.
struct Keymap {
    std::string text;
    std::uint32_t shift = 0, ctrl = 0, alt = 0, capsLock = 0, rightAlt = 0;
};

std::uint32_t SetByPressing(xkb_keymap* keymap, std::uint32_t kernelCode) {
    std::unique_ptr<xkb_state, void (*)(xkb_state*)> state(xkb_state_new(keymap), xkb_state_unref);
    xkb_state_update_key(state.get(), kernelCode + 8, XKB_KEY_DOWN);
    return xkb_state_serialize_mods(state.get(), XKB_STATE_MODS_DEPRESSED);
}

Keymap KeymapOf(const char* layout) {
    std::unique_ptr<xkb_context, void (*)(xkb_context*)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    const xkb_rule_names names{nullptr, nullptr, layout, nullptr, nullptr};
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap*)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (keymap == nullptr)
        return {};
    std::unique_ptr<char, void (*)(void*)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), free);
    auto mask = [&](const char* name) {
        return 1u << xkb_keymap_mod_get_index(keymap.get(), name);
    };
    return {std::string(text.get()) + '\0', mask(XKB_MOD_NAME_SHIFT),
            mask(XKB_MOD_NAME_CTRL),        mask(XKB_MOD_NAME_ALT),
            mask(XKB_MOD_NAME_CAPS),        SetByPressing(keymap.get(), KEY_RIGHTALT)};
}

struct KeyCase {
    const char* layout;
    std::uint32_t code;
    const char* held; // "shift", "ctrl+alt", "caps", "ralt" (the right Alt key) or ""
    forms::WORD vk;
    forms::TShiftState shift;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.layout << " key " << c.code << " with '" << c.held << "'";
}

class XkbKey : public testing::TestWithParam<KeyCase> {};

} // namespace

// A key means the virtual key of its unshifted symbol, whatever is held, in the layout the keymap
// has; Shift, Ctrl and Alt are reported, Caps Lock is not Shift, and AltGr is Ctrl and Alt.
TEST_P(XkbKey, MeansItsUnshiftedSymbolsVirtualKey) {
    const KeyCase& c = GetParam();
    Keymap keymap = KeymapOf(c.layout);
    ASSERT_FALSE(keymap.text.empty()) << "no " << c.layout << " layout on this system";
    XkbKeyboard keyboard;
    ASSERT_TRUE(keyboard.SetKeymap(keymap.text));
    std::string held = c.held;
    std::uint32_t depressed =
        (held.find("shift") != std::string::npos ? keymap.shift : 0) |
        (held.find("ctrl") != std::string::npos ? keymap.ctrl : 0) |
        (held.find("alt") == 0 || held.find("+alt") != std::string::npos ? keymap.alt : 0) |
        (held.find("ralt") != std::string::npos ? keymap.rightAlt : 0);
    std::uint32_t locked = held.find("caps") != std::string::npos ? keymap.capsLock : 0;
    keyboard.SetState(depressed, 0, locked, 0);
    EXPECT_EQ(keyboard.VirtualKeyOf(c.code), c.vk);
    EXPECT_EQ(keyboard.Held(), c.shift);
}

INSTANTIATE_TEST_SUITE_P(
    XkbKeys, XkbKey,
    testing::Values(KeyCase{"us", KEY_A, "", 'A', ssNone},
                    KeyCase{"us", KEY_A, "shift", 'A', ssShift},
                    KeyCase{"us", KEY_A, "caps", 'A', ssNone},
                    KeyCase{"us", KEY_1, "shift", '1', ssShift},
                    // Shift+Tab's symbol is ISO_Left_Tab; the key is still Tab.
                    KeyCase{"us", KEY_TAB, "shift", 0x09, ssShift},
                    KeyCase{"us", KEY_F10, "ctrl+alt", 0x79, ssCtrl | ssAlt},
                    KeyCase{"us", KEY_LEFTSHIFT, "shift", 0x10, ssShift},
                    KeyCase{"us", KEY_LEFTALT, "alt", 0x12, ssAlt},
                    // Y and Z trade places on a German keyboard.
                    KeyCase{"de", KEY_Y, "", 'Z', ssNone}, KeyCase{"de", KEY_Z, "", 'Y', ssNone},
                    // The right Alt key is AltGr on a German keyboard, Alt on an American one.
                    KeyCase{"de", KEY_TAB, "ralt", 0x09, ssCtrl | ssAlt},
                    KeyCase{"de", KEY_Q, "ralt", 'Q', ssCtrl | ssAlt},
                    KeyCase{"us", KEY_TAB, "ralt", 0x09, ssAlt}));

// Before any keymap, and after text that is no keymap, keys mean nothing and nothing is held; a
// keymap without its final NUL, or with bytes after it, is read up to where it ends.
TEST(XkbKeyboard, TakesOnlyKeymapsThatCompileAndReadsNoFurtherThanTheirEnd) {
    XkbKeyboard keyboard;
    EXPECT_FALSE(keyboard.HasKeymap());
    EXPECT_EQ(keyboard.VirtualKeyOf(KEY_A), 0xFF);
    EXPECT_EQ(keyboard.Held(), ssNone);
    EXPECT_FALSE(keyboard.SetKeymap("xkb_keymap { no such thing"));
    EXPECT_FALSE(keyboard.SetKeymap(""));
    EXPECT_FALSE(keyboard.HasKeymap());

    std::string us = KeymapOf("us").text;
    ASSERT_FALSE(us.empty());
    std::string unterminated = us.substr(0, us.size() - 1);
    EXPECT_TRUE(keyboard.SetKeymap(unterminated));
    EXPECT_EQ(keyboard.VirtualKeyOf(KEY_A), 'A');

    std::string german = KeymapOf("de").text + "xkb_keymap { garbage after the end";
    EXPECT_TRUE(keyboard.SetKeymap(german));
    EXPECT_EQ(keyboard.VirtualKeyOf(KEY_Y), 'Z');

    EXPECT_FALSE(keyboard.SetKeymap("garbage"));
    EXPECT_TRUE(keyboard.HasKeymap());
    EXPECT_EQ(keyboard.VirtualKeyOf(KEY_Y), 'Z') << "the last keymap that compiled stays";
}

// A keymap handed over as a file and a size: a size beyond the file's end maps only the file
// (reading a page past it would fault), a size short of the keymap cuts it, and an empty or
// unreadable file is refused; the last keymap taken stays.
TEST(XkbKeyboard, ReadsAKeymapFileNoFurtherThanTheFileHolds) {
    std::string us = KeymapOf("us").text;
    ASSERT_FALSE(us.empty());
    int fd = memfd_create("keymap", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, us.data(), us.size()), ssize_t(us.size()));
    XkbKeyboard keyboard;
    EXPECT_TRUE(keyboard.ReadKeymap(fd, std::uint32_t(us.size()) + 1'000'000));
    EXPECT_EQ(keyboard.VirtualKeyOf(KEY_A), 'A');
    EXPECT_FALSE(keyboard.ReadKeymap(fd, std::uint32_t(us.size() / 2)));
    EXPECT_FALSE(keyboard.ReadKeymap(fd, 0));
    EXPECT_TRUE(keyboard.HasKeymap());
    close(fd);
    EXPECT_FALSE(keyboard.ReadKeymap(fd, std::uint32_t(us.size())));
    int empty = memfd_create("empty", MFD_CLOEXEC);
    EXPECT_FALSE(keyboard.ReadKeymap(empty, 4096));
    close(empty);
    EXPECT_EQ(keyboard.VirtualKeyOf(KEY_A), 'A');
}
