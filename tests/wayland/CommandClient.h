// What the tests' input clients share: one global of the compositor's bound, and commands read
// from standard input, one a line, as long as it lasts. A compositor sees an input device as
// present only while its client lives, so a client stays until its input ends. It writes "ready"
// once it can take commands, and "done" and the line once the compositor has seen each.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

namespace tests {

constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kReleased = 0;
constexpr double kStepLength = 15; // what a wheel step scrolls, in libinput's units

inline std::uint32_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

// The compositor's global of that interface, bound at that version; null when it has none.
template <class T>
T* BindGlobal(wl_display* display, const wl_interface& interface, std::uint32_t version) {
    struct Wanted {
        const wl_interface* interface;
        std::uint32_t version;
        void* bound = nullptr;
    } wanted{&interface, version};
    static const wl_registry_listener listener = {
        [](void* data, wl_registry* registry, std::uint32_t name, const char* offered,
           std::uint32_t) {
            auto* w = static_cast<Wanted*>(data);
            if (w->bound == nullptr && std::string(offered) == w->interface->name)
                w->bound = wl_registry_bind(registry, name, w->interface, w->version);
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &wanted);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    return static_cast<T*>(wanted.bound);
}

// Connects to the compositor and binds its global of that interface; null, with a line on
// standard error, when either cannot be.
template <class T>
T* Connect(const char* client, wl_display*& display, const wl_interface& interface,
           std::uint32_t version) {
    display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::cerr << client << ": no Wayland display\n";
        return nullptr;
    }
    T* global = BindGlobal<T>(display, interface, version);
    if (global == nullptr)
        std::cerr << client << ": the compositor offers this client no " << interface.name << '\n';
    return global;
}

// Plays each line of standard input with play(verb, the words after it), which says false for a
// verb it does not know; returns the client's exit status.
template <class Play> int Serve(wl_display* display, const char* client, Play play) {
    if (wl_display_roundtrip(display) < 0)
        return 1;
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (!play(verb, words)) {
            std::cerr << client << ": unknown command: " << line << '\n';
            continue;
        }
        if (wl_display_roundtrip(display) < 0)
            return 1;
        std::cout << "done " << line << std::endl;
    }
    return 0;
}

} // namespace tests
