// The seat: keys through the keymap the compositor sends, read as the same key symbols X11 has
// and turned into virtual keys by the shared table; the pointer's buttons and moves. Wayland
// tells a client where the pointer is only while it is over one of its surfaces, and never
// before; only a surface on an output has a known place, so the host hears where the pointer is
// while it is over one of those, and that it is unknown otherwise.
#include "forms/keys/XkbKeyboard.h"
#include "forms/wayland/State.h"

#include <algorithm>
#include <iterator>
#include <linux/input-event-codes.h>
#include <unistd.h>

namespace forms::wayland {

namespace {

struct Seat {
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    std::unique_ptr<keys::XkbKeyboard> keys;
    Surface* keyFocus = nullptr;
    Surface* pointerFocus = nullptr;
    std::uint32_t enterSerial = 0;
    unsigned buttons = 0;  // ssLeft, ssRight, ssMiddle held
    TPoint screenPosition; // the last reported, in screen space
} seat;

TShiftState Modifiers() { return TShiftState(seat.buttons | seat.keys->Held()); }

// The surface of a window; null for one whose window has let it go.
Surface* OursOf(wl_surface* surface) {
    return surface != nullptr ? static_cast<Surface*>(wl_surface_get_user_data(surface)) : nullptr;
}

// --- keyboard ---

void Keymap(void*, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
        seat.keys->ReadKeymap(fd, size);
    close(fd);
}

void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    seat.keyFocus = OursOf(surface);
}

void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) { seat.keyFocus = nullptr; }

void Key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
         std::uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED && seat.keyFocus != nullptr &&
        seat.keys->HasKeymap())
        host::KeyDown(seat.keyFocus->window->hostWindow, seat.keys->VirtualKeyOf(key), Modifiers());
}

void KeyboardModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                       std::uint32_t latched, std::uint32_t locked, std::uint32_t layout) {
    seat.keys->SetState(depressed, latched, locked, layout);
}

// The seat is bound at version 1: what later versions add (key repeat, the pointer's frames and
// axis details, the seat's name) never comes, and has no handler.
const wl_keyboard_listener keyboardListener = {Keymap, KeyboardEnter,     KeyboardLeave,
                                               Key,    KeyboardModifiers, nullptr};

// --- pointer ---

void HideCursorIfAsked() {
    if (seat.pointerFocus != nullptr && seat.pointerFocus->window->spec.cursor == crNone)
        wl_pointer_set_cursor(seat.pointer, seat.enterSerial, nullptr, 0, 0);
}

// Where the pointer is in the window's client area: both in device pixels.
TPoint ClientPosition(const Window& w) {
    return {seat.screenPosition.x - w.screenRect.Left, seat.screenPosition.y - w.screenRect.Top};
}

// Only a surface on an output stands where the host's screen knows it.
void Moved(wl_fixed_t x, wl_fixed_t y) {
    Surface* s = seat.pointerFocus;
    if (s == nullptr)
        return;
    Window& w = *s->window;
    seat.screenPosition = ScreenPointOn(*s, wl_fixed_to_double(x), wl_fixed_to_double(y));
    if (s->output != nullptr)
        host::PointerAt(seat.screenPosition);
    TPoint client = ClientPosition(w);
    host::MouseMove(w.hostWindow, Modifiers(), client.x, client.y);
}

void PointerEnter(void*, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y) {
    seat.pointerFocus = OursOf(surface);
    seat.enterSerial = serial;
    HideCursorIfAsked();
    // As on Windows, a window appearing under the pointer hears of it as a move.
    Moved(x, y);
}

void LosePointer() {
    seat.pointerFocus = nullptr;
    host::PointerUnknown();
}

void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) { LosePointer(); }

void Motion(void*, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) { Moved(x, y); }

struct ButtonMeaning {
    std::uint32_t code;
    host::PointerButton button;
    unsigned held;
};
constexpr ButtonMeaning kButtons[] = {{BTN_LEFT, host::PointerButton::Left, ssLeft},
                                      {BTN_RIGHT, host::PointerButton::Right, ssRight},
                                      {BTN_MIDDLE, host::PointerButton::Middle, ssMiddle},
                                      {BTN_SIDE, host::PointerButton::Back, 0},
                                      {BTN_EXTRA, host::PointerButton::Forward, 0},
                                      {BTN_BACK, host::PointerButton::Back, 0},
                                      {BTN_FORWARD, host::PointerButton::Forward, 0}};

void Pressed(host::PointerButton button) {
    if (seat.pointerFocus == nullptr)
        return;
    const Window& w = *seat.pointerFocus->window;
    TPoint client = ClientPosition(w);
    host::ButtonDown(w.hostWindow, button, Modifiers(), client.x, client.y);
}

void Button(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
            std::uint32_t state) {
    const auto* meaning = std::find_if(std::begin(kButtons), std::end(kButtons),
                                       [button](const auto& each) { return each.code == button; });
    if (meaning == std::end(kButtons))
        return;
    bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (pressed)
        Pressed(meaning->button);
    seat.buttons = pressed ? seat.buttons | meaning->held : seat.buttons & ~meaning->held;
}

// A turn of the wheel is a press of one of its buttons, as X11 numbers them.
void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
    if (value == 0)
        return;
    bool vertical = axis == WL_POINTER_AXIS_VERTICAL_SCROLL;
    if (vertical)
        Pressed(value < 0 ? host::PointerButton::WheelUp : host::PointerButton::WheelDown);
    else
        Pressed(value < 0 ? host::PointerButton::WheelLeft : host::PointerButton::WheelRight);
}

const wl_pointer_listener pointerListener = {PointerEnter, PointerLeave, Motion,  Button,  Axis,
                                             nullptr,      nullptr,      nullptr, nullptr, nullptr};

// --- seat ---

void Capabilities(void*, wl_seat* s, std::uint32_t capabilities) {
    bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (keyboard && seat.keyboard == nullptr) {
        seat.keyboard = wl_seat_get_keyboard(s);
        wl_keyboard_add_listener(seat.keyboard, &keyboardListener, nullptr);
    } else if (!keyboard && seat.keyboard != nullptr) {
        Destroy(seat.keyboard, wl_keyboard_destroy);
        seat.keyFocus = nullptr;
    }
    if (pointer && seat.pointer == nullptr) {
        seat.pointer = wl_seat_get_pointer(s);
        wl_pointer_add_listener(seat.pointer, &pointerListener, nullptr);
    } else if (!pointer && seat.pointer != nullptr) {
        Destroy(seat.pointer, wl_pointer_destroy);
        LosePointer();
    }
}

const wl_seat_listener seatListener = {Capabilities, nullptr};

} // namespace

// One seat: the first the compositor offers.
void BindSeat(std::uint32_t id) {
    if (seat.seat != nullptr)
        return;
    seat.keys = std::make_unique<keys::XkbKeyboard>();
    seat.seat = static_cast<wl_seat*>(wl_registry_bind(Wl().registry, id, &wl_seat_interface, 1));
    wl_seat_add_listener(seat.seat, &seatListener, nullptr);
}

void ForgetSurface(const Surface& surface) {
    if (seat.keyFocus == &surface)
        seat.keyFocus = nullptr;
    if (seat.pointerFocus == &surface)
        LosePointer();
}

void ApplyCursor(const Window& window) {
    if (seat.pointerFocus != nullptr && seat.pointerFocus->window == &window)
        HideCursorIfAsked();
}

void ReleaseSeat() {
    Destroy(seat.keyboard, wl_keyboard_destroy);
    Destroy(seat.pointer, wl_pointer_destroy);
    Destroy(seat.seat, wl_seat_destroy);
    seat = Seat{};
}

} // namespace forms::wayland
