// Takes one of KWin's outputs away, or gives it back, for the tests, through KDE's output
// management, as the display settings do: kwin-outputs disable|enable NAME. KWin's virtual
// outputs cannot be unplugged; a disabled one leaves the clients as an unplugged one does. Says
// "applied" once KWin has, and ends with status 1 if it refuses.
#include "kde-output-device-v2-client-protocol.h"
#include "kde-output-management-v2-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Device {
    kde_output_device_v2* device = nullptr;
    std::string name;
};

kde_output_management_v2* management = nullptr;
std::vector<Device> devices;

// Of all a device tells, only its name matters here: one dispatcher takes every event.
int DeviceEvent(const void*, void* target, std::uint32_t, const wl_message* message,
                wl_argument* arguments) {
    auto* proxy = static_cast<wl_proxy*>(target);
    if (std::strcmp(message->name, "name") == 0)
        for (Device& d : devices)
            if (reinterpret_cast<wl_proxy*>(d.device) == proxy)
                d.name = arguments[0].s;
    return 0;
}

void OnGlobal(void*, wl_registry* registry, std::uint32_t id, const char* interface,
              std::uint32_t version) {
    if (std::strcmp(interface, kde_output_management_v2_interface.name) == 0) {
        management = static_cast<kde_output_management_v2*>(
            wl_registry_bind(registry, id, &kde_output_management_v2_interface, 1));
    } else if (std::strcmp(interface, kde_output_device_v2_interface.name) == 0 && version >= 2) {
        auto* device = static_cast<kde_output_device_v2*>(
            wl_registry_bind(registry, id, &kde_output_device_v2_interface, 2));
        devices.push_back({device, {}});
        wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy*>(device), DeviceEvent, nullptr, nullptr);
    }
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registryListener = {OnGlobal, OnGlobalRemove};

int outcome = -1; // 0 applied, 1 refused
const kde_output_configuration_v2_listener configurationListener = {
    [](void*, kde_output_configuration_v2*) { outcome = 0; },
    [](void*, kde_output_configuration_v2*) { outcome = 1; }};

} // namespace

int main(int argc, char** argv) {
    bool enable = argc == 3 && std::strcmp(argv[1], "enable") == 0;
    if (argc != 3 || (!enable && std::strcmp(argv[1], "disable") != 0)) {
        std::fputs("usage: kwin-outputs disable|enable NAME\n", stderr);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return 1;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    for (const Device& d : devices) {
        if (management == nullptr || d.name != argv[2])
            continue;
        kde_output_configuration_v2* configuration =
            kde_output_management_v2_create_configuration(management);
        kde_output_configuration_v2_add_listener(configuration, &configurationListener, nullptr);
        kde_output_configuration_v2_enable(configuration, d.device, enable ? 1 : 0);
        kde_output_configuration_v2_apply(configuration);
        while (outcome < 0 && wl_display_dispatch(display) >= 0) {
        }
        std::puts(outcome == 0 ? "applied" : "refused");
        return outcome == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "kwin-outputs: KWin has no output %s to manage\n", argv[2]);
    return 1;
}
