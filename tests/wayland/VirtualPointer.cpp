// A pointer for the tests, made with the wlroots virtual-pointer protocol, that lives as long as
// its standard input: each line is one command, and once the compositor has seen it the client
// writes "done" and the line to standard output.
//   move DX DY       a relative move
//   button CODE      press and release an evdev button (272 left, 273 right, 274 middle, ...)
//   wheel AXIS STEPS one wheel step, as a wheel reports it (AXIS 0 vertical, 1 horizontal)
// A compositor sees a device's pointer as present only while the device lives, so the client
// stays until its input ends.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kReleased = 0;
constexpr std::uint32_t kWheel = 0; // wl_pointer.axis_source.wheel
constexpr double kStepLength = 15;  // what a wheel step scrolls, in libinput's units

zwlr_virtual_pointer_manager_v1* manager = nullptr;

void OnGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener = {OnGlobal, OnGlobalRemove};

std::uint32_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

bool Play(zwlr_virtual_pointer_v1* pointer, const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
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
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fputs("virtual-pointer: no Wayland display\n", stderr);
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (manager == nullptr) {
        std::fputs("virtual-pointer: the compositor has no virtual pointers\n", stderr);
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, nullptr);
    if (wl_display_roundtrip(display) < 0)
        return 1;
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!Play(pointer, line)) {
            std::cerr << "virtual-pointer: unknown command: " << line << '\n';
            continue;
        }
        if (wl_display_roundtrip(display) < 0)
            return 1;
        std::cout << "done " << line << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
