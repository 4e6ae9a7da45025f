// Keys for the tests in GNOME's compositor, which has no virtual-keyboard protocol: a remote
// desktop session of mutter's org.gnome.Mutter.RemoteDesktop, which lives as long as this
// client's connection to the session bus, and so as long as its standard input. It writes
// "ready" once the session has started; each line is then one key symbol (decimal, as X names
// them: 65307 for Escape), pressed and released, and "done" follows once mutter has taken it.
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr const char* kRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSession = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr std::uint32_t kShiftL = 0xFFE1;

bool Call(sd_bus* bus, const char* path, const char* interface, const char* method,
          sd_bus_message** reply, const char* types, auto... args) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int result = sd_bus_call_method(bus, kRemoteDesktop, path, interface, method, &error, reply,
                                    types, args...);
    if (result < 0)
        std::fprintf(stderr, "%s: %s\n", method,
                     error.message ? error.message : std::strerror(-result));
    sd_bus_error_free(&error);
    return result >= 0;
}

bool Key(sd_bus* bus, const char* session, std::uint32_t keysym) {
    for (int pressed : {1, 0})
        if (!Call(bus, session, kSession, "NotifyKeyboardKeysym", nullptr, "ub", keysym, pressed))
            return false;
    return true;
}

} // namespace

int main() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        std::fputs("no session bus\n", stderr);
        return 1;
    }
    sd_bus_message* reply = nullptr;
    const char* path = nullptr;
    if (!Call(bus, "/org/gnome/Mutter/RemoteDesktop", kRemoteDesktop, "CreateSession", &reply,
              "") ||
        sd_bus_message_read(reply, "o", &path) < 0)
        return 1;
    std::string session = path;
    sd_bus_message_unref(reply);
    // Mutter gives the seat a keyboard with the session's first key: a client that binds it then
    // would miss that key, so it is a Shift before anything is asked.
    if (!Call(bus, session.c_str(), kSession, "Start", nullptr, "") ||
        !Key(bus, session.c_str(), kShiftL))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        if (!Key(bus, session.c_str(), std::uint32_t(std::stoul(line))))
            return 1;
        std::printf("done %s\n", line.c_str());
        std::fflush(stdout);
    }
    Call(bus, session.c_str(), kSession, "Stop", nullptr, "");
    sd_bus_flush_close_unref(bus);
    return 0;
}
