// A stand-in for GNOME's session manager in the tests: it owns org.gnome.SessionManager on the
// session bus and answers IsInhibited(flags) as a session with a video playing would, or one
// without: it inhibits idling from the start until a line "release" comes on its standard input.
// It writes "ready" once it owns the name, and "asked FLAGS ANSWER" for each question.
#include <systemd/sd-bus.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kInhibitIdle = 8;
bool inhibiting = true;

int IsInhibited(sd_bus_message* call, void*, sd_bus_error*) {
    std::uint32_t flags = 0;
    if (sd_bus_message_read(call, "u", &flags) < 0)
        return -EINVAL;
    bool answer = inhibiting && (flags & kInhibitIdle) != 0;
    std::printf("asked %u %s\n", flags, answer ? "yes" : "no");
    std::fflush(stdout);
    return sd_bus_reply_method_return(call, "b", int(answer));
}

const sd_bus_vtable vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("IsInhibited", "u", "b", IsInhibited, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// A line from standard input: "release" ends the inhibiting; the input's end ends the program.
bool ReadCommand() {
    char line[64] = {};
    if (fgets(line, sizeof line, stdin) == nullptr)
        return false;
    if (std::strncmp(line, "release", 7) == 0)
        inhibiting = false;
    std::puts("done");
    std::fflush(stdout);
    return true;
}

} // namespace

int main() {
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    if (sd_bus_open_user(&bus) < 0 ||
        sd_bus_add_object_vtable(bus, &slot, "/org/gnome/SessionManager",
                                 "org.gnome.SessionManager", vtable, nullptr) < 0 ||
        sd_bus_request_name(bus, "org.gnome.SessionManager", 0) < 0) {
        std::fputs("cannot serve org.gnome.SessionManager on the session bus\n", stderr);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        while (sd_bus_process(bus, nullptr) > 0) {
        }
        pollfd fds[2] = {{sd_bus_get_fd(bus), short(sd_bus_get_events(bus)), 0},
                         {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            return 1;
        if (fds[1].revents != 0 && !ReadCommand())
            break;
    }
    sd_bus_slot_unref(slot);
    sd_bus_flush_close_unref(bus);
    return 0;
}
