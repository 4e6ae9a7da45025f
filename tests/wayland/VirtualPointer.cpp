// A pointer for the tests, made with the wlroots virtual-pointer protocol, that lives as long as
// its standard input (CommandClient.h):
//   move DX DY       a relative move
//   button CODE      press and release an evdev button (272 left, 273 right, 274 middle, ...)
//   wheel AXIS STEPS one wheel step, as a wheel reports it (AXIS 0 vertical, 1 horizontal)
#include "tests/wayland/CommandClient.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <sstream>

namespace {

constexpr std::uint32_t kWheel = 0; // wl_pointer.axis_source.wheel

bool Play(zwlr_virtual_pointer_v1* pointer, const std::string& verb, std::istringstream& words) {
    using namespace tests;
    if (verb == "move") {
        double dx = 0, dy = 0;
        words >> dx >> dy;
        zwlr_virtual_pointer_v1_motion(pointer, NowMs(), wl_fixed_from_double(dx),
                                       wl_fixed_from_double(dy));
    } else if (verb == "button") {
        std::uint32_t code = 0;
        words >> code;
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), code, kPressed);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), code, kReleased);
    } else if (verb == "wheel") {
        std::uint32_t axis = 0;
        int steps = 1;
        words >> axis >> steps;
        zwlr_virtual_pointer_v1_axis_source(pointer, kWheel);
        zwlr_virtual_pointer_v1_axis_discrete(pointer, NowMs(), axis,
                                              wl_fixed_from_double(kStepLength * steps), steps);
    } else {
        return false;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    return true;
}

} // namespace

int main() {
    wl_display* display = nullptr;
    auto* manager = tests::Connect<zwlr_virtual_pointer_manager_v1>(
        "virtual-pointer", display, zwlr_virtual_pointer_manager_v1_interface, 1);
    if (manager == nullptr)
        return 1;
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, nullptr);
    int status = tests::Serve(display, "virtual-pointer",
                              [pointer](const std::string& verb, std::istringstream& words) {
                                  return Play(pointer, verb, words);
                              });
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return status;
}
